// Online rooms under load, on the loopback address: 64, 512 and 2,048 players in rooms of 16,
// each driving one car whose state goes out 10 times a second, the sends staggered over each
// 100 ms as real games' are. The same load runs through the room server and through a bare ENet
// relay that takes the same join, relays the same packets to the same 15 others and checks
// nothing. Reported per size: the server thread's CPU time (and share of a core), delivered
// states, and the server's CPU time per delivered state against the bare relay's. Then a late
// joiner per room checks that every kept call reached it, and 1,000 connect/disconnect cycles.
// The last line is `ratio=<rooms CPU per delivered state / bare> goal=1.25`, the worst size's;
// a size that could not be measured fails the program. CC_NET_LOAD_SECONDS sets each run's
// length (5 s).

#include <enet/enet.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/network_stream.h"
#include "room_player_pool.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace cc::net;
using namespace cc::bench;

// The clock covers just the calling thread, so the server's cost can be read only from inside its
// own loop; a call from the main thread would measure the clients.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Walks /proc/self/status word by word: a line's first word is compared, and the rest of the line
// is skipped up to the newline. The figure is for the whole process, so clients and server are
// counted together. Returns 0 when the file or the entry is absent.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(256, '\n');
  }
  return 0;
}

RoomServerLimits BenchLimits() {
  RoomServerLimits limits;
  limits.connectionsPerAddress = 4096;  // every player here comes from the loopback address
  limits.rooms = 4096;
  limits.roomSize = kPerRoom + 1;  // room for the late joiner
  return limits;
}

// Something to relay through: the room server or the bare relay, on a thread of its own.
class Relay {
 public:
  virtual ~Relay() = default;
  virtual std::uint16_t port() const = 0;
  double cpu() const { return cpu_; }

 protected:
  std::atomic<double> cpu_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
};

class RoomsRelay : public Relay {
 public:
  explicit RoomsRelay(std::size_t peers) {
    std::string error;
    ok = server.Start("127.0.0.1", 0, peers, error, {}, BenchLimits());
    if (!ok) std::fprintf(stderr, "server: %s\n", error.c_str());
    thread_ = std::thread([this] {
      const double start = ThreadCpuSeconds();
      while (!stop_) {
        {
          std::lock_guard lock(mutex);
          server.Service(1);
        }
        cpu_ = ThreadCpuSeconds() - start;
      }
    });
  }
  ~RoomsRelay() override { Stop(); }
  std::uint16_t port() const override { return server.port(); }
  RoomServerStats Stats() {
    std::lock_guard lock(mutex);
    return server.core().Stats();
  }
  bool ok = false;
  RoomServer server;
  std::mutex mutex;
};

// No rooms, owners or checks: a peer's first packet is its join (the room name makes its group);
// every later one goes to every other peer of the group, as it came.
class BareRelay : public Relay {
 public:
  explicit BareRelay(std::size_t peers) {
    ENetAddress at;
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = 0;
    host_ = enet_host_create(&at, peers, 2, 0, 0);
    ok = host_ != nullptr;
    if (!ok) return;
    thread_ = std::thread([this] {
      const double start = ThreadCpuSeconds();
      std::map<std::string, std::vector<ENetPeer*>> groups;
      std::map<ENetPeer*, std::vector<ENetPeer*>*> groupOf;
      ENetEvent event;
      while (!stop_) {
        int result = enet_host_service(host_, &event, 1);
        while (result > 0) {
          if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            auto found = groupOf.find(event.peer);
            if (found == groupOf.end()) {
              auto join = Decode(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
              if (join.ok() && std::holds_alternative<JoinRoom>(join.value())) {
                auto& group = groups[std::get<JoinRoom>(join.value()).room];
                group.push_back(event.peer);
                groupOf[event.peer] = &group;
              }
            } else {
              ENetPacket* packet = enet_packet_create(event.packet->data, event.packet->dataLength, 0);
              for (ENetPeer* other : *found->second)
                if (other != event.peer) enet_peer_send(other, 1, packet);
              if (packet->referenceCount == 0) enet_packet_destroy(packet);
            }
            enet_packet_destroy(event.packet);
          }
          result = enet_host_service(host_, &event, 0);
        }
        cpu_ = ThreadCpuSeconds() - start;
      }
    });
  }
  ~BareRelay() override {
    Stop();
    if (host_ != nullptr) enet_host_destroy(host_);
  }
  std::uint16_t port() const override { return host_ != nullptr ? host_->address.port : 0; }
  bool ok = false;

 private:
  ENetHost* host_ = nullptr;
};

struct Player {
  ClientConnection connection;
  int index = 0;
  std::uint32_t id = 0;
  std::uint32_t car = 0;
  std::size_t keptCalls = 0;
  std::uint64_t states = 0;
  std::uint32_t joinBytes = 0, acknowledged = 0;
  bool ready = false;
  void Poll(bool rooms) {
    for (auto& event : connection.Poll(0)) {
      if (event.kind != ClientEvent::Kind::Received) continue;
      if (!rooms) {
        ++states;
        continue;
      }
      if (id != 0 && !ready) joinBytes += static_cast<std::uint32_t>(event.bytes.size());
      auto m = Decode(event.bytes);
      if (!m.ok()) continue;
      if (auto* welcome = std::get_if<Welcome>(&m.value())) id = welcome->playerId;
      if (auto* created = std::get_if<ObjectCreated>(&m.value()); created != nullptr && created->ownerId == id && car == 0)
        car = created->objectId;
      if (std::holds_alternative<RpcDelivered>(m.value())) ++keptCalls;
      if (std::holds_alternative<StreamDelivered>(m.value())) ++states;
      if (std::holds_alternative<Ready>(m.value())) ready = true;
    }
    if (rooms && id != 0 && !ready && joinBytes != acknowledged) {
      acknowledged = joinBytes;
      connection.Send(Encode(Acknowledge{joinBytes}), true);
    }
  }
};

using Players = std::vector<std::unique_ptr<Player>>;

template <class Done>
bool PollUntil(Players& players, bool rooms, Done done, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    for (auto& p : players) p->Poll(rooms);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Connects, joins and (through the rooms) creates each player's car with its kept look.
bool Fill(Players& players, std::uint16_t port, int count, bool rooms) {
  for (int i = 0; i < count; ++i) {
    players.push_back(std::make_unique<Player>());
    players.back()->index = i;
    std::string error;
    if (!players.back()->connection.Connect("127.0.0.1", port, error)) return false;
  }
  auto all = [&players](auto test) {
    return [&players, test] {
      for (auto& p : players)
        if (!test(*p)) return false;
      return true;
    };
  };
  if (!PollUntil(players, rooms, all([](Player& p) { return p.connection.connected(); }), 60)) return false;
  for (auto& p : players)
    p->connection.Send(Encode(JoinRoom{kProtocolVersion, "player" + std::to_string(p->index), RoomOf(p->index), 0}), true);
  if (!rooms) {
    PollUntil(players, rooms, [] { return false; }, 1);  // let the joins land
    return true;
  }
  if (!PollUntil(players, rooms, all([](Player& p) { return p.ready; }), 60)) return false;
  for (auto& p : players) p->connection.Send(Encode(CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}}), true);
  if (!PollUntil(players, rooms, all([](Player& p) { return p.car != 0; }), 60)) return false;
  const std::string customisation(300, 'x');
  for (auto& p : players)
    p->connection.Send(Encode(CallRpc{p->car, RpcTarget::AllBuffered, "RPC_ApplyCustomization",
                                      {customisation, std::string("{}"), 1.0f, 1.0f, 1.0f, 1.0f}}),
                       true);
  PollUntil(players, rooms, [] { return false; }, 1);
  return true;
}

}  // namespace

int main() {
  if (enet_initialize() != 0) return 1;
  const char* lengthSetting = std::getenv("CC_NET_LOAD_SECONDS");
  const double loadSeconds = lengthSetting != nullptr ? std::max(1.0, std::atof(lengthSetting)) : 5.0;
  bool allMeasured = true;
  double worstRatio = 0;

  for (int count : {64, 512, 2048}) {
    const std::size_t peers = static_cast<std::size_t>(count) + 64;
    Run roomsRun, bareRun;
    {
      RoomsRelay rooms(peers);
      Pools pools;
      if (rooms.ok && FillPools(pools, {rooms.port()}, count, true))
        roomsRun = Drive([&rooms] { return rooms.cpu(); }, pools, count, loadSeconds);
    }
    {
      BareRelay bare(peers);
      Pools pools;
      if (bare.ok && FillPools(pools, {bare.port()}, count, false))
        bareRun = Drive([&bare] { return bare.cpu(); }, pools, count, loadSeconds);
    }
    if (!roomsRun.measured || !bareRun.measured) {
      std::printf("load %d players: NOT MEASURED (rooms %llu of %llu states, bare %llu of %llu)\n", count,
                  static_cast<unsigned long long>(roomsRun.delivered), static_cast<unsigned long long>(roomsRun.expected),
                  static_cast<unsigned long long>(bareRun.delivered), static_cast<unsigned long long>(bareRun.expected));
      allMeasured = false;
      continue;
    }
    const double ratio = roomsRun.CpuPerState() / bareRun.CpuPerState();
    worstRatio = std::max(worstRatio, ratio);
    std::printf("load %d players in %d rooms, %.0f s at 10 states/s: server CPU %.3f s (%.1f %% of a core), "
                "%llu of %llu states delivered, %.2f us per delivered state; bare relay %.3f s (%.1f %%), "
                "%.2f us per state; ratio %.2f\n",
                count, count / kPerRoom, loadSeconds, roomsRun.cpu, 100 * roomsRun.cpu / loadSeconds,
                static_cast<unsigned long long>(roomsRun.delivered), static_cast<unsigned long long>(roomsRun.expected),
                1e6 * roomsRun.CpuPerState(), bareRun.cpu, 100 * bareRun.cpu / loadSeconds, 1e6 * bareRun.CpuPerState(),
                ratio);
    std::fflush(stdout);
  }

  // A late joiner per room gets every car's kept call.
  {
    RoomsRelay rooms(256);
    Players players;
    const bool filled = rooms.ok && Fill(players, rooms.port(), 64, true);
    Players late;
    for (int room = 0; filled && room < 64 / kPerRoom; ++room) {
      late.push_back(std::make_unique<Player>());
      late.back()->index = room * kPerRoom;
      std::string error;
      if (!late.back()->connection.Connect("127.0.0.1", rooms.port(), error)) return 1;
    }
    PollUntil(late, true, [&] {
      for (auto& p : late) if (!p->connection.connected()) return false;
      return true;
    }, 10);
    for (auto& p : late) p->connection.Send(Encode(JoinRoom{kProtocolVersion, "late", RoomOf(p->index), 0}), true);
    PollUntil(late, true, [&] {
      for (auto& p : late) if (!p->ready) return false;
      return true;
    }, 10);
    std::size_t keptCallsSeen = 0;
    for (auto& p : late) keptCallsSeen += p->keptCalls;
    std::printf("late joiners: %zu of 64 kept calls received%s\n", keptCallsSeen,
                keptCallsSeen == 64 ? " (none lost)" : " (LOST CALLS)");
    if (keptCallsSeen != 64) allMeasured = false;
  }

  // Connect and disconnect 1,000 times: nothing of a player may stay behind.
  {
    RoomsRelay cycles(64);
    const long memoryBefore = ResidentKilobytes();
    for (int i = 0; i < 1000; ++i) {
      Players one;
      one.push_back(std::make_unique<Player>());
      std::string error;
      if (!one[0]->connection.Connect("127.0.0.1", cycles.port(), error)) return 1;
      PollUntil(one, true, [&] { return one[0]->connection.connected(); }, 5);
      one[0]->connection.Send(Encode(JoinRoom{kProtocolVersion, "cycler", "cycle", 0}), true);
      PollUntil(one, true, [&] { return one[0]->ready; }, 5);
      one[0]->connection.Send(Encode(CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}}), true);
      one[0]->connection.Disconnect();
    }
    Players none;
    PollUntil(none, true, [&] { return cycles.Stats().players == 0; }, 10);
    const RoomServerStats left = cycles.Stats();
    std::printf("cycles: 1000 connect/disconnect: %zu players, %zu rooms, %zu objects, %zu kept calls left; "
                "memory %ld kB -> %ld kB\n",
                left.players, left.rooms, left.objects, left.bufferedCalls, memoryBefore, ResidentKilobytes());
  }

  if (!allMeasured) {
    std::printf("ratio=unmeasured goal=1.25\n");
    return 1;
  }
  std::printf("ratio=%.2f goal=1.25\n", worstRatio);
  enet_deinitialize();
  return 0;
}
