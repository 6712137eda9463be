#pragma once
// The rooms of the online game, apart from the wire: players joined by room name with a player
// cap, networked objects with exactly one owner, remote calls relayed to everyone in the room
// (kept for later joiners when asked, until their object goes), and the state stream relayed
// from owners to the others. Calls and stream for an object from anyone but its owner, and
// stale stream packets, are dropped. Fed with what peers send; answers what to send to whom.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/net_message.h"

namespace cc::net {

using PeerId = std::uint64_t;

struct Outgoing {
  PeerId peer = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // shared by every peer of a broadcast
  bool reliable = true;
};

struct RoomServerStats {
  std::uint64_t relayedCalls = 0;
  std::uint64_t relayedStreamPackets = 0;
  std::uint64_t droppedNotOwner = 0;
  std::uint64_t droppedStale = 0;
  std::uint64_t droppedUndecodable = 0;
  std::size_t bufferedCalls = 0;
  std::size_t players = 0;
  std::size_t rooms = 0;
  std::size_t objects = 0;
};

class RoomServerCore {
 public:
  static constexpr int kMaximumPlayersPerRoom = 64;
  using LogSink = std::function<void(const std::string&)>;

  explicit RoomServerCore(LogSink log = {}) : log_(std::move(log)) {}

  void Connected(PeerId peer);
  void Received(PeerId peer, std::span<const std::uint8_t> bytes);
  void Disconnected(PeerId peer);

  // What the last calls produced, in order; taking it empties it.
  std::vector<Outgoing> TakeOutgoing() { return std::move(outgoing_); }
  RoomServerStats Stats() const;

 private:
  struct Object {
    std::uint32_t owner = 0;
    ObjectCreated created;
    std::uint32_t lastSequence = 0;
    bool streamed = false;
  };
  struct Room {
    std::string name;
    int maxPlayers = 8;
    std::vector<std::uint32_t> members;  // in joining order
    std::map<std::uint32_t, Object> objects;
    std::vector<RpcDelivered> buffered;
  };
  struct Player {
    PeerId peer = 0;
    std::uint32_t id = 0;
    std::string nickname;
    Room* room = nullptr;
    int droppedLogs = 0;
  };

  void Join(Player& player, const JoinRoom& join);
  void Create(Player& player, const CreateObject& create);
  void DestroyOwned(Player& player, std::uint32_t objectId);
  void Call(Player& player, const CallRpc& call);
  void Stream(Player& player, const SendStream& stream);
  void RemoveObject(Room& room, std::uint32_t objectId);
  void Leave(Player& player);

  void Send(PeerId peer, const Message& message, bool reliable = true);
  void Broadcast(const Room& room, const Message& message, std::uint32_t except = 0, bool reliable = true);
  void Drop(Player& player, const std::string& why);
  Player* ById(std::uint32_t id);

  LogSink log_;
  std::map<PeerId, Player> players_;
  std::map<std::uint32_t, PeerId> peerOf_;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms_;
  std::uint32_t lastPlayerId_ = 0;
  std::uint32_t lastObjectId_ = 0;
  std::vector<Outgoing> outgoing_;
  RoomServerStats counters_;
};

}  // namespace cc::net
