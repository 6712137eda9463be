/*
 * Drives a RoomServerCore without sockets. Send encodes a message and hands it over at the current
 * now; Pump then decodes what the server wants sent into inbox, adds up bytesTo and collects the
 * closed peers. Time moves only when a test changes now or calls Advance, which also ticks the
 * server. After calling the server directly, a test must call Pump before it looks at the answers.
 */
#pragma once
// A room server core with its answers sorted by peer, on a clock the test moves.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/room_server_core.h"

namespace cc::net {

struct Rooms {
  explicit Rooms(RoomServerLimits limits = {})
      : server([this](const std::string& line) { log.push_back(line); }, limits) {}
  // Declared before server because members are built in order and destroyed in reverse: the
  // server's log callback writes here.
  std::vector<std::string> log;
  RoomServerCore server;
  std::map<PeerId, std::vector<Message>> inbox;
  std::map<PeerId, std::size_t> bytesTo;
  std::vector<PeerId> closed;
  double now = 0;

  void Pump() {
    for (const Outgoing& out : server.TakeOutgoing()) {
      auto decoded = Decode(*out.bytes);
      ASSERT_TRUE(decoded.ok());
      inbox[out.peer].push_back(decoded.value());
      bytesTo[out.peer] += out.bytes->size();
    }
    for (PeerId peer : server.TakeDisconnects()) closed.push_back(peer);
  }
  void Send(PeerId peer, const Message& m) {
    server.Received(peer, Encode(m), now);
    Pump();
  }
  void Join(PeerId peer, const std::string& nickname, std::uint8_t cap = 8, const std::string& room = "Город") {
    server.Connected(peer, "10.0.0." + std::to_string(peer), now);
    Send(peer, JoinRoom{kProtocolVersion, nickname, room, cap});
  }
  void Advance(double seconds) {
    now += seconds;
    server.Tick(now);
    Pump();
  }
  std::uint32_t CreateCar(PeerId peer, NetValues data = {}) {
    // The inbox keeps earlier cars, so only a grown count proves a new one; a refused creation
    // gives 0.
    const std::size_t before = Got<ObjectCreated>(peer).size();
    Send(peer, CreateObject{7, "Car", {}, {0, 0, 0, 1}, std::move(data)});
    const auto created = Got<ObjectCreated>(peer);
    return created.size() > before ? created.back().objectId : 0;
  }
  bool IsClosed(PeerId peer) const { return std::find(closed.begin(), closed.end(), peer) != closed.end(); }
  template <class M>
  std::vector<M> Got(PeerId peer) {
    std::vector<M> found;
    for (const Message& m : inbox[peer])
      if (const M* typed = std::get_if<M>(&m)) found.push_back(*typed);
    return found;
  }
};

}  // namespace cc::net
