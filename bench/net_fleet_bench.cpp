// Rooms spread over four city-courier-server processes that share a room directory (a Redis of
// the benchmark's own), against one process alone with the same load: 1,024 players in rooms of
// 16 on the loopback address, each through front door i mod 4 (redirected to the server its room
// was placed on), each driving one car whose state goes out 10 times a second; the one process
// takes 4,095 players, each of the four 1,024. Measured per
// setup: the servers' CPU time (every process, from /proc, the directory's threads included) and
// the states delivered, as delivered states per CPU second; the two setups run in turn, five
// times, and the ratio is the median of the five pairs. Then the failover: 128 scripted
// players in 8 rooms over the four servers, the server holding the most rooms killed with
// SIGKILL, and the time until every player is back in its room on another server, seeing all
// of its room's other cars again (target 5 s, printed beside). The last line is
// `ratio=<states per CPU second of one process / of four> goal=1.1`; a figure not measured
// fails the program. CC_NET_LOAD_SECONDS sets each load run's length (5 s).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_report.h"
#include "redis_on_loopback.h"
#include "room_player_pool.h"
#include "scripted_player.h"
#include "server_program.h"

namespace {

using namespace cc::bench;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 1024;
constexpr double kFailoverTarget = 5;

// User and system CPU seconds of a process so far.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> values;
  for (std::string v; fields >> v && values.size() < 13;) values.push_back(v);
  if (values.size() < 13) return std::numeric_limits<double>::quiet_NaN();
  return (std::stod(values[11]) + std::stod(values[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double LoadSeconds() {
  const char* setting = std::getenv("CC_NET_LOAD_SECONDS");
  return setting != nullptr ? std::max(1.0, std::atof(setting)) : 5.0;
}

// A Redis and `count` servers; with `directory` false, servers that work alone.
struct Fleet {
  RedisOnLoopback redis;
  std::vector<std::unique_ptr<ServerProgram>> servers;
  bool ok = true;

  Fleet(int count, bool directory) {
    if (directory && !redis.Start()) {
      std::fprintf(stderr, "redis-server is missing (scripts/deps installs it)\n");
      ok = false;
      return;
    }
    for (int i = 0; i < count; ++i) {
      auto server = std::make_unique<ServerProgram>();
      server->quiet = std::getenv("CC_FLEET_LOGS") == nullptr;
      // The same places in all: ENet walks every place of a server in each round, so a process
      // sized for the whole load would pay for places it never fills.
      const std::string places = std::to_string(4096 / count - (count == 1 ? 1 : 0));
      std::vector<std::string> arguments = {"--max-players", places, "--rooms", "4095", "--connections-per-address",
                                            "4095", "--stats-seconds", "86400"};
      if (directory) arguments.insert(arguments.end(), {"--directory", redis.endpoint(), "--claim-ttl-ms", "1500"});
      ok = ok && server->Start(arguments);
      servers.push_back(std::move(server));
    }
  }
  std::vector<std::uint16_t> ports() const {
    std::vector<std::uint16_t> list;
    for (const auto& s : servers) list.push_back(s->port);
    return list;
  }
  double Cpu() const {
    double total = 0;
    for (const auto& s : servers) total += ProcessCpuSeconds(s->pid);
    return total;
  }
};

// Delivered states per server CPU second with the players over `processes` servers; NaN when
// it could not be measured.
double LoadOver(int processes, benchmark::State& state) {
  Fleet fleet(processes, processes > 1);
  Pools pools;
  if (!fleet.ok || !FillPools(pools, fleet.ports(), kPlayers, true)) {
    state.SkipWithError("the players could not all join their rooms");
    return std::numeric_limits<double>::quiet_NaN();
  }
  std::map<std::uint16_t, int> roomsOn;
  for (auto& pool : pools)
    for (const Pool::Peer& p : pool->peers)
      if (p.index % kPerRoom == 0) ++roomsOn[p.port];
  const Run run = Drive([&fleet] { return fleet.Cpu(); }, pools, kPlayers, LoadSeconds());
  if (!run.measured || !Measured(run.cpu)) {
    state.SkipWithError("too few states delivered to judge");
    return std::numeric_limits<double>::quiet_NaN();
  }
  const std::string name = processes == 1 ? "one" : "four";
  state.counters[name + "_states_per_cpu_s"] = static_cast<double>(run.delivered) / run.cpu;
  state.counters[name + "_server_cpu_s"] = run.cpu;
  if (processes > 1) {
    std::string spread;
    for (const auto& [port, rooms] : roomsOn) spread += std::to_string(rooms) + " ";
    state.SetLabel("rooms per server: " + spread);
  }
  return static_cast<double>(run.delivered) / run.cpu;
}

// One process then four, in turn within each repetition, so both see the same machine.
void Load(benchmark::State& state) {
  for (auto _ : state) {
    const double one = LoadOver(1, state);
    const double four = LoadOver(4, state);
    if (!Measured(one) || !Measured(four)) return;
    Keep("one", one);
    Keep("four", four);
    Keep("ratio", one / four);
    state.counters["ratio"] = one / four;
  }
}

bool Together(const std::vector<std::unique_ptr<ScriptedPlayer>>& players) {
  for (std::size_t i = 0; i < players.size(); ++i) {
    const ScriptedPlayer& p = *players[i];
    const ScriptedPlayer& first = *players[i - i % kPerRoom];
    if (!p.InRoomWithCar() || !(p.at() == first.at()) || p.OtherCars() != kPerRoom - 1) return false;
  }
  return true;
}

void Failover(benchmark::State& state) {
  for (auto _ : state) {
    Fleet fleet(4, true);
    if (!fleet.ok) {
      state.SkipWithError("the fleet did not start");
      return;
    }
    std::vector<std::unique_ptr<ScriptedPlayer>> players;
    for (int i = 0; i < 8 * kPerRoom; ++i) {
      std::vector<Endpoint> list;
      for (std::size_t k = 0; k < fleet.servers.size(); ++k)
        list.push_back({"127.0.0.1", fleet.servers[(static_cast<std::size_t>(i) + k) % fleet.servers.size()]->port});
      players.push_back(std::make_unique<ScriptedPlayer>("p" + std::to_string(i), RoomOf(i), list));
    }
    std::uint16_t killedPort = 0;  // nobody may be left on it
    auto until = [&](double seconds) {
      const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
      auto done = [&] {
        for (auto& p : players)
          if (p->at().port == killedPort) return false;
        return Together(players);
      };
      while (Clock::now() < deadline) {
        for (auto& p : players) p->Step();
        if (done()) return true;
        std::this_thread::yield();
      }
      return false;
    };
    if (!until(30)) {
      int in = 0, seeing = 0;
      std::map<std::string, int> refusals;
      for (auto& p : players) {
        in += p->InRoomWithCar() ? 1 : 0;
        seeing += p->OtherCars() == kPerRoom - 1 ? 1 : 0;
        for (const std::string& r : p->refusals()) ++refusals[r];
      }
      std::string why;
      for (const auto& [r, n] : refusals) why += r + " x" + std::to_string(n) + "; ";
      std::fprintf(stderr, "%d of %zu in a room with a car, %d seeing their room; refusals: %s\n", in, players.size(),
                   seeing, why.c_str());
      state.SkipWithError("the players did not meet in their rooms");
      return;
    }
    std::map<std::uint16_t, int> roomsOn;
    for (std::size_t i = 0; i < players.size(); i += kPerRoom) ++roomsOn[players[i]->at().port];
    const auto busiest = std::max_element(roomsOn.begin(), roomsOn.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    killedPort = busiest->first;
    for (auto& server : fleet.servers)
      if (server->port == killedPort) server->Kill();
    const auto killed = Clock::now();
    if (!until(30)) {
      state.SkipWithError("the players were not all back in their rooms within 30 s");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    Keep("failover", seconds);
    state.counters["back_in_room_s"] = seconds;
    state.counters["rooms_moved"] = busiest->second;
  }
}

BENCHMARK(Load)->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);
BENCHMARK(Failover)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (enet_initialize() != 0) return 1;
  return RunAndReport(argc, argv, [] {
    Closing c;
    const double one = MedianOf("one"), four = MedianOf("four"), ratio = MedianOf("ratio"),
                 failover = MedianOf("failover");
    c.summary = "delivered states per server CPU second: one process " + std::to_string(one) + ", four processes " +
                std::to_string(four) + "; from SIGKILL to every player back in its room: " + std::to_string(failover) +
                " s (medians; the ratio is the median of the five side-by-side runs)";
    c.absolute = "failover " + std::to_string(failover) + " s, target " + std::to_string(kFailoverTarget) + " s";
    c.ratio = Measured(failover) ? ratio : std::numeric_limits<double>::quiet_NaN();
    c.goal = 1.1;
    return c;
  });
}
