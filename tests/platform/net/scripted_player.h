#pragma once
// A scripted player for runs of many room servers: joins its room through the first server of
// its list, follows redirects, makes its car once in the room, streams its state and calls
// itself through the room to hear that the server lives; when the server goes quiet (or drops
// it) it joins again through the next server of its list and makes its car anew. Stepped by its
// owner, never blocking, so one thread can drive many.

#include <chrono>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/net_message.h"
#include "platform/net/net_transport.h"

namespace cc::net {

struct Endpoint {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
  std::string text() const { return host + ":" + std::to_string(port); }
};
inline void PrintTo(const Endpoint& e, std::ostream* os) { *os << e.text(); }

class ScriptedPlayer {
 public:
  using Clock = std::chrono::steady_clock;

  ScriptedPlayer(std::string nickname, std::string room, std::vector<Endpoint> servers)
      : nickname_(std::move(nickname)), room_(std::move(room)), servers_(std::move(servers)) {
    ConnectTo(servers_.front());
  }

  void Step() {
    const auto now = Clock::now();
    for (ClientEvent& event : connection_.Poll(0)) {
      if (event.kind == ClientEvent::Kind::Connected && phase_ == Phase::Connecting) {
        Send(JoinRoom{kProtocolVersion, nickname_, room_, 0});
        Enter(Phase::Joining, now);
      } else if (event.kind == ClientEvent::Kind::Disconnected) {
        return Lost();
      } else if (event.kind == ClientEvent::Kind::Received) {
        heardAt_ = now;
        auto decoded = Decode(event.bytes);
        if (!decoded.ok()) continue;
        if (id_ != 0 && phase_ == Phase::Joining) joinBytes_ += static_cast<std::uint32_t>(event.bytes.size());
        if (!Take(decoded.value(), now)) return;  // gone to another server
      }
    }
    if (phase_ == Phase::Joining && joinBytes_ != acknowledged_) {
      acknowledged_ = joinBytes_;
      Send(Acknowledge{joinBytes_});
    }
    const auto waited = now - since_;
    if ((phase_ == Phase::Connecting && waited > std::chrono::seconds(2)) ||
        (phase_ == Phase::Joining && waited > std::chrono::seconds(8)) ||
        (car_ != 0 && now - heardAt_ > std::chrono::milliseconds(1000)))
      return Lost();
    if (car_ != 0 && now >= nextState_) {
      nextState_ = now + std::chrono::milliseconds(50);
      connection_.Send(Encode(SendStream{car_, ++sequence_, {1, 2, 3, 4}}), false);
      ++sentStates_;
    }
    if (car_ != 0 && now >= nextPing_) {
      nextPing_ = now + std::chrono::milliseconds(200);
      Send(CallRpc{car_, RpcTarget::All, "RPC_Ping", {}});
    }
  }

  bool InRoomWithCar() const { return phase_ == Phase::InRoom && car_ != 0; }
  const Endpoint& at() const { return at_; }
  std::uint32_t id() const { return id_; }
  // Cars of the other players in its room, as this player sees them.
  std::size_t OtherCars() const {
    std::size_t n = 0;
    for (const auto& [object, owner] : owners_) n += owner != id_ ? 1 : 0;
    return n;
  }
  std::uint64_t statesHeard() const { return statesHeard_; }
  std::uint64_t sentStates() const { return sentStates_; }
  int redirects() const { return redirects_; }
  int rejoins() const { return rejoins_; }
  const std::vector<std::string>& refusals() const { return refusals_; }

 private:
  enum class Phase { Connecting, Joining, InRoom };

  void Send(const Message& m) { connection_.Send(Encode(m), true); }
  void Enter(Phase phase, Clock::time_point now) {
    phase_ = phase;
    since_ = now;
  }

  void ConnectTo(const Endpoint& server) {
    at_ = server;
    id_ = car_ = 0;
    joinBytes_ = acknowledged_ = 0;
    owners_.clear();
    std::string error;
    connection_.Disconnect(false);  // leaving one server for another never waits on the old one
    if (!connection_.Connect(server.host, server.port, error)) refusals_.push_back(error);
    Enter(Phase::Connecting, Clock::now());
  }

  // The server is gone or turned the player away: the next server of the list, never the same.
  void Lost() {
    if (car_ != 0) ++rejoins_;
    const Endpoint lost = at_;
    for (std::size_t k = 0; k < servers_.size(); ++k) {
      next_ = (next_ + 1) % servers_.size();
      if (!(servers_[next_] == lost) || servers_.size() == 1) break;
    }
    ConnectTo(servers_[next_]);
  }

  // False when the player left for another server.
  bool Take(const Message& message, Clock::time_point now) {
    if (const auto* m = std::get_if<Welcome>(&message)) {
      id_ = m->playerId;
    } else if (std::holds_alternative<Ready>(message)) {
      Enter(Phase::InRoom, now);
      Send(CreateObject{++request_, "Car", {0, 0, 0}, {0, 0, 0, 1}, {}});
    } else if (const auto* m = std::get_if<Redirect>(&message)) {
      ++redirects_;
      ConnectTo({m->host, m->port});
      return false;
    } else if (const auto* m = std::get_if<Refused>(&message)) {
      refusals_.push_back(m->reason);
      Lost();
      return false;
    } else if (const auto* m = std::get_if<ObjectCreated>(&message)) {
      owners_[m->objectId] = m->ownerId;
      if (m->ownerId == id_ && m->requestId == request_) {
        car_ = m->objectId;
        nextState_ = nextPing_ = now;
      }
    } else if (const auto* m = std::get_if<ObjectDestroyed>(&message)) {
      owners_.erase(m->objectId);
    } else if (const auto* m = std::get_if<PlayerLeft>(&message)) {
      std::erase_if(owners_, [m](const auto& entry) { return entry.second == m->playerId; });
    } else if (std::holds_alternative<StreamDelivered>(message)) {
      ++statesHeard_;
    }
    return true;
  }

  std::string nickname_, room_;
  std::vector<Endpoint> servers_;
  std::size_t next_ = 0;
  Endpoint at_;
  ClientConnection connection_;
  Phase phase_ = Phase::Connecting;
  Clock::time_point since_, heardAt_, nextState_, nextPing_;
  std::uint32_t id_ = 0, car_ = 0, request_ = 0, sequence_ = 0;
  std::uint32_t joinBytes_ = 0, acknowledged_ = 0;
  std::map<std::uint32_t, std::uint32_t> owners_;  // object -> owner, in the room it is in
  std::uint64_t statesHeard_ = 0, sentStates_ = 0;
  int redirects_ = 0, rejoins_ = 0;
  std::vector<std::string> refusals_;
};

}  // namespace cc::net
