// Rooms across servers on real addresses: started by scripts/netns-rooms once it has put a Redis
// and three servers' network namespaces on a bridge, each with its own address, and one
// namespace per player. Starts the servers in theirs, drives one scripted player from each
// player namespace (their sockets are made there), and checks that the players, coming through
// three different servers, meet in one room on one server, and that after that server is
// killed they are all back in the room on another within five seconds. Exits 0 when both hold.
//
// fleet-netns-check SERVER_PROGRAM REDIS_HOST:PORT NS=ADDRESS NS=ADDRESS NS=ADDRESS PLAYER_NS...

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/scripted_player.h"
#include "platform/net/server_program.h"

namespace {

using cc::net::Endpoint;
using cc::net::ScriptedPlayer;
using Clock = std::chrono::steady_clock;

struct Server {
  std::string ns, address;
  pid_t pid = -1;
  int out = -1;
};

struct Player {
  int ns = -1;  // the namespace its sockets are made in
  std::unique_ptr<ScriptedPlayer> script;
};

bool EnterNamespace(int ns) { return ::setns(ns, CLONE_NEWNET) == 0; }

// Steps every player in its own namespace until `done` or the deadline.
bool Until(std::vector<Player>& players, int home, double seconds, const std::function<bool()>& done) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  bool ok = false;
  while (!(ok = done()) && Clock::now() < until) {
    for (Player& p : players) {
      if (!EnterNamespace(p.ns)) return false;
      p.script->Step();
    }
    std::this_thread::yield();
  }
  (void)EnterNamespace(home);
  return ok;
}

bool Together(const std::vector<Player>& players) {
  for (const Player& p : players)
    if (!p.script->InRoomWithCar() || !(p.script->at() == players.front().script->at()) ||
        p.script->OtherCars() != players.size() - 1)
      return false;
  return true;
}

void Report(const std::vector<Player>& players) {
  for (const Player& p : players)
    std::printf("  player at %s: %s, %zu other cars, %d redirects\n", p.script->at().text().c_str(),
                p.script->InRoomWithCar() ? "in the room" : "not in a room", p.script->OtherCars(),
                p.script->redirects());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: fleet-netns-check SERVER_PROGRAM REDIS NS=ADDRESS NS=ADDRESS NS=ADDRESS PLAYER_NS...\n");
    return 2;
  }
  const std::string program = argv[1], redis = argv[2];
  std::vector<Server> servers;
  for (int i = 3; i < 6; ++i) {
    const std::string given = argv[i];
    const auto eq = given.find('=');
    if (eq == std::string::npos) return 2;
    servers.push_back({given.substr(0, eq), given.substr(eq + 1)});
  }
  constexpr std::uint16_t kPort = 7788;
  for (Server& s : servers) {
    s.pid = cc::net::Spawn({"ip", "netns", "exec", s.ns, program, "--address", s.address, "--port", std::to_string(kPort),
                            "--directory", redis, "--claim-ttl-ms", "1500"},
                           {}, &s.out);
    cc::net::ServerProgram reader;
    reader.out = s.out;
    const std::string line = reader.ReadLine(20);
    reader.out = -1;
    if (line.find("rooms open on " + s.address) == std::string::npos) {
      std::fprintf(stderr, "the server in %s did not open its rooms: '%s'\n", s.ns.c_str(), line.c_str());
      return 1;
    }
  }
  auto killAll = [&servers] {
    for (Server& s : servers)
      if (s.pid > 0) {
        ::kill(s.pid, SIGKILL);
        ::waitpid(s.pid, nullptr, 0);
        s.pid = -1;
      }
  };

  const int home = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  std::vector<Player> players;
  for (int i = 6; i < argc; ++i) {
    Player p;
    p.ns = ::open(("/run/netns/" + std::string(argv[i])).c_str(), O_RDONLY | O_CLOEXEC);
    if (p.ns < 0 || !EnterNamespace(p.ns)) {
      std::fprintf(stderr, "cannot enter the namespace %s\n", argv[i]);
      killAll();
      return 1;
    }
    std::vector<Endpoint> list;  // each player comes through another server first
    for (std::size_t k = 0; k < servers.size(); ++k)
      list.push_back({servers[(players.size() + k) % servers.size()].address, kPort});
    p.script = std::make_unique<ScriptedPlayer>("p" + std::to_string(players.size()), "City", list);
    players.push_back(std::move(p));
  }
  (void)EnterNamespace(home);

  if (!Until(players, home, 20, [&] { return Together(players); })) {
    std::printf("FAILED: the players did not meet in one room\n");
    Report(players);
    killAll();
    return 1;
  }
  int redirects = 0;
  for (const Player& p : players) redirects += p.script->redirects();
  const Endpoint holder = players.front().script->at();
  std::printf("all %zu players in one room on %s (%d redirects across addresses)\n", players.size(),
              holder.text().c_str(), redirects);
  if (redirects < static_cast<int>(players.size()) - 1) {
    std::printf("FAILED: players coming through other servers were not redirected\n");
    killAll();
    return 1;
  }

  for (Server& s : servers)
    if (s.address == holder.host) {
      ::kill(s.pid, SIGKILL);
      ::waitpid(s.pid, nullptr, 0);
      s.pid = -1;
    }
  const auto killed = Clock::now();
  const bool back = Until(players, home, 5, [&] { return Together(players) && !(players.front().script->at() == holder); });
  const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
  killAll();
  if (!back) {
    std::printf("FAILED: not all players back in the room within 5 s of the kill\n");
    Report(players);
    return 1;
  }
  std::printf("after the kill of %s, all back in the room on %s in %.2f s\n", holder.text().c_str(),
              players.front().script->at().text().c_str(), seconds);
  return 0;
}
