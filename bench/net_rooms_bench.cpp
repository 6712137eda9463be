// Online rooms under load, on the loopback address: 64 players in 4 rooms, each driving one car
// whose state goes out 10 times a second, for 30 s (CC_NET_LOAD_SECONDS sets another length).
// Reported: the room server's CPU time and memory, a late joiner per room checking that every
// kept call reached it, bytes per car state, then the relay rate at full speed against a bare
// ENet relay on the same machine, and 1,000 connect/disconnect cycles. The last line is
// `ratio=<rooms relay / bare relay> goal=0.5`.

#include <enet/enet.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"
#include "platform/net/network_stream.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace cc::net;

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

// The room server on its own thread, as city-courier-server runs it.
struct ServerThread {
  RoomServer server;
  // Both atomics cross threads: the main thread sets stop and reads cpu while the loop runs.
  std::atomic<bool> stop{false};
  std::atomic<double> cpu{0};
  std::thread thread;
  bool Start() {
    std::string error;
    // Port 0 lets the system choose a free port, so callers take the real one from server.port()
    // after Start.
    if (!server.Start("127.0.0.1", 0, 512, error)) {
      std::fprintf(stderr, "server: %s\n", error.c_str());
      return false;
    }
    thread = std::thread([this] {
      // Taken inside the new thread because the CPU clock is per thread. The loop then publishes
      // the time used so far after each pass, which lets the main thread take differences without
      // stopping the server.
      const double start = ThreadCpuSeconds();
      while (!stop) {
        server.Service(1);
        cpu = ThreadCpuSeconds() - start;
      }
    });
    return true;
  }
  // The thread uses server, so it has to end before the members are destroyed. After a failed
  // Start there is no thread and the join is skipped.
  ~ServerThread() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

// One simulated client. Its fields change only in Poll, so a player that is not polled never
// becomes ready, learns its car or counts a delivery.
struct Player {
  ClientConnection connection;
  std::uint32_t id = 0;
  std::uint32_t car = 0;
  std::size_t keptCalls = 0;
  std::size_t states = 0;
  bool ready = false;
  void Poll() {
    for (auto& event : connection.Poll(0)) {
      if (event.kind != ClientEvent::Kind::Received) continue;
      auto m = Decode(event.bytes);
      if (!m.ok()) continue;
      // The id has to be known before the car's ObjectCreated is handled, since ownership is
      // judged by comparing with it. A car value of 0 means none yet, so the first owned object is
      // kept and later ones are ignored.
      if (auto* welcome = std::get_if<Welcome>(&m.value())) id = welcome->playerId;
      if (auto* created = std::get_if<ObjectCreated>(&m.value()); created != nullptr && created->ownerId == id && car == 0)
        car = created->objectId;
      // Counts every delivered call, live or kept. The number is used only for the late joiners,
      // who arrive after the calls were sent.
      if (std::holds_alternative<RpcDelivered>(m.value())) ++keptCalls;
      if (std::holds_alternative<StreamDelivered>(m.value())) ++states;
      if (std::holds_alternative<Ready>(m.value())) ready = true;
    }
  }
};

// Polls all the players before each test of done, because the conditions depend on what Poll has
// just stored. Returns false when the time runs out. With an empty list it is simply a timed wait
// on done.
template <class Done>
bool PollUntil(std::vector<std::unique_ptr<Player>>& players, Done done, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    for (auto& p : players) p->Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Success here does not yet mean the link is up; callers go on to wait for connected() through
// PollUntil.
bool Connect(Player& p, std::uint16_t port) {
  std::string error;
  return p.connection.Connect("127.0.0.1", port, error);
}

// A car's state as the game streams it: eighteen values.
std::vector<std::uint8_t> CarState(float t) {
  cc::NetworkStream s;
  for (int i = 0; i < 6; ++i) s.SendNext(0.5f);
  s.SendNext(std::int32_t{3});
  s.SendNext(std::int32_t{1});
  s.SendNext(false);
  s.SendNext(false);
  s.SendNext(1.0f);
  s.SendNext(true);
  s.SendNext(true);
  s.SendNext(false);
  s.SendNext(std::int32_t{0});
  // Only the position depends on t: at t = 0.3 it is (0.3, 0.3, 0.6). The other values are fixed,
  // so the payload keeps the same mix of types from one state to the next.
  s.SendNext(cc::Vector3{t, 0.3f, 2 * t});
  s.SendNext(cc::Quaternion{0, 0.38f, 0, 0.92f});
  s.SendNext(cc::Vector3{12, 0, 3});
  return s.bytes();
}

// Fills `players` with `count` joined players, `perRoom` to a room, each with a car and its
// customisation call kept for later joiners.
bool FillRooms(std::vector<std::unique_ptr<Player>>& players, std::uint16_t port, int count, int perRoom) {
  // The stages must run in this order: connected before joining, ready before creating a car, and
  // the car's id known before the call that names it. Each wait lasts at most 10 s, and a timeout
  // makes the whole fill fail.
  for (int i = 0; i < count; ++i) {
    players.push_back(std::make_unique<Player>());
    if (!Connect(*players.back(), port)) return false;
  }
  if (!PollUntil(players, [&] {
        for (auto& p : players)
          if (!p->connection.connected()) return false;
        return true;
      }, 10))
    return false;
  for (int i = 0; i < count; ++i) {
    // Integer division groups the players: with 16 to a room, players 0 to 15 get room0 and player
    // 16 starts room1. The join asks for perRoom + 1 places, leaving one for the late joiner.
    const std::string room = "room" + std::to_string(i / perRoom);
    players[static_cast<std::size_t>(i)]->connection.Send(
        Encode(JoinRoom{kProtocolVersion, "player" + std::to_string(i), room, static_cast<std::uint8_t>(perRoom + 1)}), true);
  }
  if (!PollUntil(players, [&] {
        for (auto& p : players)
          if (!p->ready) return false;
        return true;
      }, 10))
    return false;
  for (auto& p : players) p->connection.Send(Encode(CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}}), true);
  if (!PollUntil(players, [&] {
        for (auto& p : players)
          if (p->car == 0) return false;
        return true;
      }, 10))
    return false;
  const std::string customisation(300, 'x');
  for (auto& p : players)
    p->connection.Send(Encode(CallRpc{p->car, RpcTarget::AllBuffered, "RPC_ApplyCustomization",
                                      {customisation, std::string("{}"), 1.0f, 1.0f, 1.0f, 1.0f}}),
                       true);
  return true;
}

// A relay with no rooms, owners or checks: every packet to every other peer of its group.
struct BareRelay {
  ENetHost* host = nullptr;
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> relayed{0};
  std::thread thread;
  // Has to equal the room size used by main, or the two relays would send a different number of
  // copies per packet and their rates could not be compared.
  int perRoom = 16;
  bool Start() {
    ENetAddress at;
    enet_address_set_host_ip(&at, "127.0.0.1");
    at.port = 0;
    host = enet_host_create(&at, 512, 2, 0, 0);
    if (host == nullptr) return false;
    thread = std::thread([this] {
      std::vector<ENetPeer*> peers;
      ENetEvent event;
      while (!stop) {
        // Waits up to 1 ms for traffic, which also bounds how long a stop request goes unnoticed.
        // The inner loop then drains the events already queued without waiting again.
        if (enet_host_service(host, &event, 1) <= 0) continue;
        do {
          if (event.type == ENET_EVENT_TYPE_CONNECT) {
            // The peer's data pointer holds its connection number rather than an address. Peers
            // are never removed from the list, so the number stays a valid index.
            event.peer->data = reinterpret_cast<void*>(peers.size());
            peers.push_back(event.peer);
          } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // The connection number decides the group: peer 35 falls in group 2, which covers
            // indices 32 to 47. The upper bound is cut to the list's size while a group is still
            // filling.
            const auto index = reinterpret_cast<std::uintptr_t>(event.peer->data);
            const std::size_t group = index / static_cast<std::size_t>(perRoom);
            for (std::size_t i = group * perRoom; i < std::min(peers.size(), (group + 1) * perRoom); ++i) {
              if (i == index) continue;
              // Each receiver gets a packet of its own, so the incoming one can be destroyed once
              // the copies are made. Flags of 0 mean unreliable delivery.
              enet_peer_send(peers[i], 1, enet_packet_create(event.packet->data, event.packet->dataLength, 0));
              ++relayed;
            }
            enet_packet_destroy(event.packet);
          }
        } while (enet_host_check_events(host, &event) > 0);
      }
    });
    return true;
  }
  // The loop uses host, so the thread is joined before the host is destroyed.
  ~BareRelay() {
    stop = true;
    if (thread.joinable()) thread.join();
    if (host != nullptr) enet_host_destroy(host);
  }
};

// Every player sends its car's state as fast as the loop goes, for `seconds`.
void Blast(std::vector<std::unique_ptr<Player>>& players, double seconds, bool framed) {
  // The deadline is checked once per round over all players, so a blast can run slightly long;
  // callers therefore divide by the measured time. The car state is built once, outside the loop,
  // while the framed case still pays for encoding a message per send.
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  std::uint32_t sequence = 0;
  const std::vector<std::uint8_t> state = CarState(1);
  while (Clock::now() < until) {
    ++sequence;
    for (auto& p : players) {
      if (framed) {
        p->connection.Send(Encode(SendStream{p->car, sequence, state}), false);
      } else {
        p->connection.Send(state, false);
      }
      p->Poll();
    }
  }
}

}  // namespace

// Exits with 1 only when a set-up step fails. Lost calls, leftovers and missed goals are just
// printed, and the exit code stays 0.
int main() {
  if (enet_initialize() != 0) return 1;
  const char* lengthSetting = std::getenv("CC_NET_LOAD_SECONDS");
  // Text that is not a number reads as 0 and is raised to the 1 s minimum.
  const double loadSeconds = lengthSetting != nullptr ? std::max(1.0, std::atof(lengthSetting)) : 30.0;
  constexpr int kPlayers = 64;
  constexpr int kPerRoom = 16;

  // 1. The game's load: 10 states a second from every car.
  const long memoryBefore = ResidentKilobytes();
  auto server = std::make_unique<ServerThread>();
  if (!server->Start()) return 1;
  std::vector<std::unique_ptr<Player>> players;
  if (!FillRooms(players, server->server.port(), kPlayers, kPerRoom)) {
    std::fprintf(stderr, "could not fill the rooms\n");
    return 1;
  }
  // Read after the rooms are filled, so connecting and joining are left out of the load's CPU
  // figure.
  const double cpuBefore = server->cpu;
  const auto start = Clock::now();
  std::uint32_t sequence = 0;
  std::size_t stateBytes = 0;
  while (Clock::now() - start < std::chrono::duration<double>(loadSeconds)) {
    ++sequence;
    const float t = static_cast<float>(sequence) * 0.1f;
    for (auto& p : players) {
      const std::vector<std::uint8_t> state = CarState(t);
      stateBytes = state.size();
      p->connection.Send(Encode(SendStream{p->car, sequence, state}), false);
    }
    // The deadline is counted from the start, not from the previous round, so small delays do not
    // add up: round 3 ends at 300 ms. A 30 s run has about 300 rounds, which makes 300 * 64 * 15 =
    // 288,000 expected deliveries.
    const auto next = start + std::chrono::milliseconds(100 * sequence);
    while (Clock::now() < next) {
      for (auto& p : players) p->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  const double busy = server->cpu - cpuBefore;
  std::size_t received = 0;
  for (auto& p : players) received += p->states;
  const long memoryLoaded = ResidentKilobytes();

  // 2. A late joiner per room must get every car's kept call.
  std::vector<std::unique_ptr<Player>> late;
  for (int room = 0; room < kPlayers / kPerRoom; ++room) {
    late.push_back(std::make_unique<Player>());
    if (!Connect(*late.back(), server->server.port())) return 1;
  }
  PollUntil(late, [&] {
    for (auto& p : late) if (!p->connection.connected()) return false;
    return true;
  }, 10);
  for (std::size_t room = 0; room < late.size(); ++room)
    late[room]->connection.Send(Encode(JoinRoom{kProtocolVersion, "late", "room" + std::to_string(room), kPerRoom + 1}), true);
  PollUntil(late, [&] {
    for (auto& p : late) if (!p->ready) return false;
    return true;
  }, 10);
  // Counted as soon as the wait for ready ends, so a call arriving after that last poll is missing
  // from the sum. With 4 late joiners and 16 cars to a room, the full number is 64, the same as
  // kPlayers.
  std::size_t keptCallsSeen = 0;
  for (auto& p : late) keptCallsSeen += p->keptCalls;

  std::printf("load: %d players in %d rooms, %.0f s at 10 states/s: server CPU %.3f s (%.1f %% of a core), "
              "%zu states delivered of %zu expected\n",
              kPlayers, kPlayers / kPerRoom, loadSeconds, busy, 100 * busy / loadSeconds, received,
              static_cast<std::size_t>(sequence) * kPlayers * (kPerRoom - 1));
  std::printf("memory: %ld kB before, %ld kB with the rooms loaded (clients included)\n", memoryBefore, memoryLoaded);
  std::printf("state: %zu bytes of payload per car state (goal <= 80)\n", stateBytes);
  std::printf("late joiners: %zu of %d kept calls received%s\n", keptCallsSeen, kPlayers,
              keptCallsSeen == static_cast<std::size_t>(kPlayers) ? " (none lost)" : " (LOST CALLS)");

  // 3. Relay rate at full speed: the rooms against a bare relay, 3 s each.
  // Both rates count packets handed to receivers per second of the same 3 s blast.
  const RoomServerStats beforeBlast = server->server.core().Stats();
  const auto roomsStart = Clock::now();
  Blast(players, 3, true);
  const double roomsSeconds = std::chrono::duration<double>(Clock::now() - roomsStart).count();
  const RoomServerStats afterBlast = server->server.core().Stats();
  // The counter's growth is multiplied by 15, the other drivers in a room of 16, to match the bare
  // relay, which counts each copy. For example, 30,000 states in 3 s give 150,000 per second.
  const double roomsRate = static_cast<double>(afterBlast.relayedStreamPackets - beforeBlast.relayedStreamPackets) *
                           (kPerRoom - 1) / roomsSeconds;
  // The clients go before the server, and its thread is joined, so nothing of the rooms runs
  // during the bare measurement.
  late.clear();
  players.clear();
  server.reset();

  BareRelay bare;
  if (!bare.Start()) return 1;
  std::vector<std::unique_ptr<Player>> barePlayers;
  for (int i = 0; i < kPlayers; ++i) {
    barePlayers.push_back(std::make_unique<Player>());
    std::string error;
    if (!barePlayers.back()->connection.Connect("127.0.0.1", bare.host->address.port, error)) return 1;
  }
  PollUntil(barePlayers, [&] {
    for (auto& p : barePlayers) if (!p->connection.connected()) return false;
    return true;
  }, 10);
  const std::uint64_t bareBefore = bare.relayed;
  const auto bareStart = Clock::now();
  Blast(barePlayers, 3, false);
  const double bareSeconds = std::chrono::duration<double>(Clock::now() - bareStart).count();
  const double bareRate = static_cast<double>(bare.relayed - bareBefore) / bareSeconds;
  barePlayers.clear();
  std::printf("relay at full speed: rooms %.0f, bare ENet relay %.0f packets delivered per second\n", roomsRate,
              bareRate);

  // 4. Connect and disconnect 1,000 times: nothing of a player may stay behind.
  ServerThread cycles;
  if (!cycles.Start()) return 1;
  // Taken with the fresh server already running, so its own start-up memory is not counted as
  // growth.
  const long memoryCyclesBefore = ResidentKilobytes();
  for (int i = 0; i < 1000; ++i) {
    std::vector<std::unique_ptr<Player>> one;
    one.push_back(std::make_unique<Player>());
    if (!Connect(*one.back(), cycles.server.port())) return 1;
    PollUntil(one, [&] { return one[0]->connection.connected(); }, 5);
    one[0]->connection.Send(Encode(JoinRoom{kProtocolVersion, "cycler", "cycle", 8}), true);
    PollUntil(one, [&] { return one[0]->ready; }, 5);
    // The connection is closed without waiting for the car's id, so a player leaves right after
    // asking for an object.
    one[0]->connection.Send(Encode(CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}}), true);
    one[0]->connection.Disconnect();
  }
  // The player list is empty by now; this only gives the server up to 10 s to notice the last
  // departures before its leftovers are read.
  PollUntil(players, [&] { return cycles.server.core().Stats().players == 0; }, 10);
  const RoomServerStats leftOver = cycles.server.core().Stats();
  std::printf("cycles: 1000 connect/disconnect: %zu players, %zu rooms, %zu objects, %zu kept calls left; "
              "memory %ld kB -> %ld kB\n",
              leftOver.players, leftOver.rooms, leftOver.objects, leftOver.bufferedCalls, memoryCyclesBefore,
              ResidentKilobytes());
  // Higher is better here: 90,000 against 120,000 prints 0.75. The floor of 1 avoids dividing by
  // zero when the bare relay delivered nothing.
  std::printf("ratio=%.2f goal=0.5\n", roomsRate / std::max(1.0, bareRate));
  enet_deinitialize();
  return 0;
}
