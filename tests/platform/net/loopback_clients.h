/*
 * Gives tests a live room server and scripted players to talk to it. ServerOnThread services the
 * server in a loop on its own thread, and a mutex lets the test read its figures between rounds.
 * Client belongs to the test's thread and takes in messages only when polled; Poll decodes them,
 * tracks the join and by default fills an inbox that Got searches by type. WaitFor does the
 * polling until a condition holds, and ConnectAndJoin and CreateCar build on it, in that order.
 */
#pragma once
// A room server on its own thread and clients of our own on the loopback address, for tests
// that need real sockets. Waits are on the sockets, each with a deadline.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"

namespace cc::net {

using Clock = std::chrono::steady_clock;

struct ServerOnThread {
  RoomServer server;
  std::mutex mutex;  // held while the server runs a round, and by readers of its figures
  std::atomic<bool> stop{false};
  std::thread thread;
  std::vector<std::string> log;

  explicit ServerOnThread(RoomServerLimits limits = {}, std::size_t maxPeers = 128) {
    std::string error;
    // Port 0 has the system pick a free port, so tests running side by side do not collide.
    started = server.Start("127.0.0.1", 0, maxPeers, error, [this](const std::string& line) { log.push_back(line); },
                           limits);
    EXPECT_TRUE(started) << error;
    thread = std::thread([this] {
      while (!stop) {
        std::lock_guard lock(mutex);
        server.Service(1);
      }
    });
  }
  ~ServerOnThread() {
    stop = true;
    // A test may already have joined the thread itself to play a killed server; joining it again
    // would throw.
    if (thread.joinable()) thread.join();
  }
  RoomServerStats Stats() {
    std::lock_guard lock(mutex);
    return server.core().Stats();
  }
  std::size_t QueuedBytes() {
    std::lock_guard lock(mutex);
    return server.QueuedBytes();
  }
  std::uint16_t port() const { return server.port(); }
  bool started = false;
};

struct Client {
  ClientConnection connection;
  std::vector<Message> inbox;
  bool disconnected = false;
  std::uint32_t id = 0;
  std::uint32_t acknowledged = 0;
  std::uint32_t joinBytes = 0;
  bool ready = false;
  bool acknowledges = true;  // as the game does, while its room's state comes in
  std::function<void(const Message&)> onMessage;

  void Poll(std::uint32_t waitMs = 0) {
    for (ClientEvent& event : connection.Poll(waitMs)) {
      if (event.kind == ClientEvent::Kind::Disconnected) disconnected = true;
      if (event.kind != ClientEvent::Kind::Received) continue;
      auto m = Decode(event.bytes);
      if (!m.ok()) continue;
      // Counted before the lines below change id and ready, so Welcome is left out of the total
      // and Ready is in it.
      if (id != 0 && !ready) joinBytes += static_cast<std::uint32_t>(event.bytes.size());
      if (const auto* welcome = std::get_if<Welcome>(&m.value())) id = welcome->playerId;
      if (std::holds_alternative<Ready>(m.value())) ready = true;
      if (onMessage) {
        onMessage(m.value());
      } else {
        inbox.push_back(m.value());
      }
    }
    // The total is cumulative and goes out at most once a poll: messages of 60 and 40 bytes taken
    // in together give one Acknowledge{100}.
    if (acknowledges && !ready && joinBytes != acknowledged) {
      acknowledged = joinBytes;
      Send(Acknowledge{joinBytes});
    }
  }
  void Send(const Message& m, bool reliable = true) { connection.Send(Encode(m), reliable); }
  template <class M>
  std::vector<M> Got() const {
    std::vector<M> found;
    for (const auto& m : inbox)
      if (const M* typed = std::get_if<M>(&m)) found.push_back(*typed);
    return found;
  }
};

// Polls the clients until `done` or the deadline.
inline bool WaitFor(std::vector<Client*> clients, const std::function<bool()>& done, double seconds = 10) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    // A lone client may sleep on its socket, but with several a wait on one would hold up the
    // rest.
    for (Client* c : clients) c->Poll(clients.size() == 1 ? 2 : 0);
    if (done()) return true;
    if (clients.size() != 1) std::this_thread::yield();
  }
  return done();
}

inline bool ConnectAndJoin(Client& c, std::uint16_t port, const std::string& room, const std::string& nickname) {
  std::string error;
  if (!c.connection.Connect("127.0.0.1", port, error)) return false;
  if (!WaitFor({&c}, [&] { return c.connection.connected(); })) return false;
  c.Send(JoinRoom{kProtocolVersion, nickname, room, 0});
  return WaitFor({&c}, [&] { return c.ready; });
}

inline std::uint32_t CreateCar(Client& c, NetValues data = {}) {
  // The inbox is never emptied and may hold cars from the join, so the new one shows as growth in
  // the count, say from 2 to 3. With onMessage set the inbox stays empty and this would time out.
  const std::size_t before = c.Got<ObjectCreated>().size();
  c.Send(CreateObject{1, "Car", {0, 0, 0}, {0, 0, 0, 1}, std::move(data)});
  if (!WaitFor({&c}, [&] { return c.Got<ObjectCreated>().size() > before || !c.Got<Denied>().empty(); })) return 0;
  const auto created = c.Got<ObjectCreated>();
  return created.size() > before ? created.back().objectId : 0;
}

}  // namespace cc::net
