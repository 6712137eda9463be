#pragma once
// Many players on the loopback address for the room benchmarks: up to 256 on one ENet host of
// their own (one socket, one peer each), so thousands cost the machine a handful of sockets while
// the servers see one connection per player. Each player joins its room as soon as it is through,
// through its front door (player i through the i-th of the given ports, in turn), follows a
// redirect to the server that holds its room, makes its car with its kept look, and is driven at
// 10 states a second.

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "multiplayer/driving_state.h"
#include "platform/net/net_message.h"
#include "platform/net/network_stream.h"

namespace cc::bench {

using namespace cc::net;
using PoolClock = std::chrono::steady_clock;

constexpr int kPerRoom = 16;

inline std::string RoomOf(int index) { return "room" + std::to_string(index / kPerRoom); }

// A car's state as the game streams it.
inline std::vector<std::uint8_t> CarState(float t) {
  cc::DrivingState drive;
  drive.throttle = drive.brake = drive.steer = drive.handbrake = drive.boost = drive.clutch = 0.5f;
  drive.gear = 3;
  drive.engineRunning = true;
  drive.lowBeam = true;
  drive.position = {t, 0.3f, 2 * t};
  drive.rotation = {0, 0.38f, 0, 0.92f};
  drive.velocity = {12, 0, 3};
  cc::NetworkStream s;
  drive.Write(s);
  return s.bytes();
}

struct Run {
  bool measured = false;
  double cpu = 0;  // server seconds over the run
  std::uint64_t delivered = 0;
  std::uint64_t expected = 0;
  double CpuPerState() const { return delivered > 0 ? cpu / static_cast<double>(delivered) : 0; }
};

struct Pool {
  struct Peer {
    ENetPeer* peer = nullptr;
    int index = 0;
    std::uint16_t port = 0;  // the server it is connected to
    std::uint32_t id = 0, car = 0, sequence = 0, joinBytes = 0, acknowledged = 0;
    bool connected = false, ready = false;
    int redirects = 0;
    std::optional<Redirect> redirect;  // to follow once this round's events are taken
    std::uint64_t states = 0;
    PoolClock::time_point next;
  };
  ENetHost* host = nullptr;
  std::vector<Peer> peers;
  bool rooms = true;

  Pool(const std::vector<std::uint16_t>& ports, int first, int count, bool throughRooms)
      : peers(static_cast<std::size_t>(count)), rooms(throughRooms) {
    host = enet_host_create(nullptr, static_cast<std::size_t>(count), 2, 0, 0);
    if (host == nullptr) return;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 8 * 1024 * 1024);
    for (int i = 0; i < count; ++i) {
      Peer& p = peers[static_cast<std::size_t>(i)];
      p.index = first + i;
      ConnectTo(p, "127.0.0.1", ports[static_cast<std::size_t>(p.index) % ports.size()]);
    }
  }
  ~Pool() {
    if (host != nullptr) enet_host_destroy(host);
  }
  void ConnectTo(Peer& p, const std::string& address, std::uint16_t port) {
    ENetAddress at;
    enet_address_set_host_ip(&at, address.c_str());
    at.port = port;
    p.port = port;
    p.connected = p.ready = false;
    p.id = p.car = p.joinBytes = p.acknowledged = 0;
    p.peer = enet_host_connect(host, &at, 2, 0);
    if (p.peer != nullptr) p.peer->data = &p;
  }
  static void Send(Peer& p, const Message& m, bool reliable) {
    const std::vector<std::uint8_t> bytes = Encode(m);
    enet_peer_send(p.peer, reliable ? 0 : 1,
                   enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
  }
  void Service() {
    ENetEvent event;
    while (enet_host_service(host, &event, 0) > 0) {
      auto* p = static_cast<Peer*>(event.peer->data);
      if (p == nullptr) continue;
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        p->connected = true;
        Send(*p, JoinRoom{kProtocolVersion, "player" + std::to_string(p->index), RoomOf(p->index), 0}, true);
      }
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      Take(*p, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
      enet_packet_destroy(event.packet);
    }
    for (Peer& p : peers) {
      if (p.redirect) {
        const Redirect to = *std::exchange(p.redirect, std::nullopt);
        p.peer->data = nullptr;
        enet_peer_disconnect_now(p.peer, 0);
        ++p.redirects;
        ConnectTo(p, to.host, to.port);
      } else if (rooms && p.id != 0 && !p.ready && p.joinBytes != p.acknowledged) {
        p.acknowledged = p.joinBytes;
        Send(p, Acknowledge{p.joinBytes}, true);
      }
    }
    enet_host_flush(host);
  }
  void Take(Peer& p, std::span<const std::uint8_t> bytes) {
    if (!rooms) {
      ++p.states;
      return;
    }
    if (p.id != 0 && !p.ready) p.joinBytes += static_cast<std::uint32_t>(bytes.size());
    auto m = Decode(bytes);
    if (!m.ok()) return;
    if (auto* welcome = std::get_if<Welcome>(&m.value())) p.id = welcome->playerId;
    if (auto* created = std::get_if<ObjectCreated>(&m.value()); created != nullptr && created->ownerId == p.id && p.car == 0)
      p.car = created->objectId;
    if (std::holds_alternative<StreamDelivered>(m.value())) ++p.states;
    if (std::holds_alternative<Ready>(m.value())) p.ready = true;
    if (auto* redirect = std::get_if<Redirect>(&m.value())) p.redirect = *redirect;
  }
};

using Pools = std::vector<std::unique_ptr<Pool>>;

template <class Test>
bool PoolsUntil(Pools& pools, Test test, double seconds) {
  const auto until = PoolClock::now() + std::chrono::duration<double>(seconds);
  while (PoolClock::now() < until) {
    bool all = true;
    for (auto& pool : pools) {
      pool->Service();
      for (Pool::Peer& p : pool->peers) all = all && test(p);
    }
    if (all) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Connects, joins and (through the rooms) creates each player's car with its kept look.
inline bool FillPools(Pools& pools, const std::vector<std::uint16_t>& ports, int count, bool rooms) {
  constexpr int kPerPool = 256;
  for (int first = 0; first < count; first += kPerPool)
    pools.push_back(std::make_unique<Pool>(ports, first, std::min(kPerPool, count - first), rooms));
  if (!rooms) {
    if (!PoolsUntil(pools, [](const Pool::Peer& p) { return p.connected; }, 60)) return false;
    PoolsUntil(pools, [](const Pool::Peer&) { return false; }, 1);  // let the joins land
    return true;
  }
  if (!PoolsUntil(pools, [](const Pool::Peer& p) { return p.ready; }, 60)) return false;
  for (auto& pool : pools)
    for (Pool::Peer& p : pool->peers) Pool::Send(p, CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}}, true);
  if (!PoolsUntil(pools, [](const Pool::Peer& p) { return p.car != 0; }, 60)) return false;
  const std::string customisation(300, 'x');
  for (auto& pool : pools)
    for (Pool::Peer& p : pool->peers)
      Pool::Send(p,
                 CallRpc{p.car, RpcTarget::AllBuffered, "RPC_ApplyCustomization",
                         {customisation, std::string("{}"), 1.0f, 1.0f, 1.0f, 1.0f}},
                 true);
  PoolsUntil(pools, [](const Pool::Peer&) { return false; }, 1);
  return true;
}

// Every player sends 10 states a second, player i at i/N of each 100 ms; a thread per pool.
// `cpu` reads the servers' CPU seconds so far.
inline Run Drive(const std::function<double()>& cpu, Pools& pools, int count, double seconds) {
  Run run;
  const std::vector<std::uint8_t> state = CarState(1);
  const auto start = PoolClock::now() + std::chrono::milliseconds(200);
  const auto end = start + std::chrono::duration<double>(seconds);
  std::atomic<std::uint64_t> sent{0};
  for (auto& pool : pools)
    for (Pool::Peer& p : pool->peers) {
      p.states = 0;
      p.next = start + std::chrono::microseconds(100000L * p.index / count);
    }
  const double cpuBefore = cpu();
  std::vector<std::thread> threads;
  for (auto& pool : pools) {
    threads.emplace_back([&, pool = pool.get()] {
      while (PoolClock::now() < end + std::chrono::milliseconds(300)) {
        const auto now = PoolClock::now();
        for (Pool::Peer& p : pool->peers) {
          if (now < p.next || now >= end) continue;
          p.next += std::chrono::milliseconds(100);
          const std::vector<std::uint8_t> bytes = Encode(SendStream{p.car, ++p.sequence, state});
          enet_peer_send(p.peer, 1, enet_packet_create(bytes.data(), bytes.size(), 0));
          ++sent;
        }
        pool->Service();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  for (std::thread& t : threads) t.join();
  run.cpu = cpu() - cpuBefore;
  for (auto& pool : pools)
    for (Pool::Peer& p : pool->peers) run.delivered += p.states;
  run.expected = sent.load() * (kPerRoom - 1);
  run.measured = run.expected > 0 && run.delivered >= run.expected * 9 / 10;
  return run;
}

}  // namespace cc::bench
