#include "platform/net/room_server_core.h"

#include <algorithm>
#include <type_traits>

namespace cc::net {

namespace {
constexpr int kLoggedDropsPerPlayer = 5;
}

void RoomServerCore::Connected(PeerId peer) {
  Player& player = players_[peer];
  player.peer = peer;
  player.id = ++lastPlayerId_;
  peerOf_[player.id] = peer;
}

void RoomServerCore::Received(PeerId peer, std::span<const std::uint8_t> bytes) {
  auto found = players_.find(peer);
  if (found == players_.end()) return;
  Player& player = found->second;
  Result<Message> decoded = Decode(bytes);
  if (!decoded) {
    ++counters_.droppedUndecodable;
    Drop(player, "a message that does not decode (" + decoded.error() + ")");
    return;
  }
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, JoinRoom>) {
          Join(player, m);
        } else if constexpr (std::is_same_v<M, CreateObject> || std::is_same_v<M, DestroyObject> ||
                             std::is_same_v<M, CallRpc> || std::is_same_v<M, SendStream>) {
          if (player.room == nullptr) {
            Drop(player, "a room message before joining a room");
          } else if constexpr (std::is_same_v<M, CreateObject>) {
            Create(player, m);
          } else if constexpr (std::is_same_v<M, DestroyObject>) {
            DestroyOwned(player, m.objectId);
          } else if constexpr (std::is_same_v<M, CallRpc>) {
            Call(player, m);
          } else {
            Stream(player, m);
          }
        } else {
          Drop(player, "a message only the server sends");
        }
      },
      decoded.value());
}

void RoomServerCore::Join(Player& player, const JoinRoom& join) {
  if (player.room != nullptr) {
    Drop(player, "a second join");
    return;
  }
  if (join.version != kProtocolVersion) {
    Send(player.peer, Refused{"this game speaks another version of the room protocol"});
    return;
  }
  std::string roomName = CleanPlayerText(join.room, kMaxRoomBytes);
  if (roomName.empty()) roomName = kDefaultRoom;
  player.nickname = CleanPlayerText(join.nickname, kMaxNicknameBytes);
  if (player.nickname.empty()) player.nickname = "Player" + std::to_string(player.id);

  auto& slot = rooms_[roomName];
  if (!slot) {
    slot = std::make_unique<Room>();
    slot->name = roomName;
    slot->maxPlayers = std::clamp<int>(join.maxPlayers, 1, kMaximumPlayersPerRoom);
  }
  Room& room = *slot;
  if (static_cast<int>(room.members.size()) >= room.maxPlayers) {
    Send(player.peer, Refused{"the room is full"});
    return;
  }
  // The newcomer learns the room as it stands: who is in it, its objects, the kept calls.
  Send(player.peer, Welcome{player.id, room.name});
  for (std::uint32_t member : room.members)
    if (const Player* other = ById(member)) Send(player.peer, PlayerJoined{other->id, other->nickname});
  for (const auto& [id, object] : room.objects) Send(player.peer, object.created);
  for (const RpcDelivered& call : room.buffered) Send(player.peer, call);
  Send(player.peer, Ready{});
  Broadcast(room, PlayerJoined{player.id, player.nickname});
  room.members.push_back(player.id);
  player.room = &room;
}

void RoomServerCore::Create(Player& player, const CreateObject& create) {
  ObjectCreated created;
  created.objectId = ++lastObjectId_;
  created.ownerId = player.id;
  created.requestId = create.requestId;
  created.prefab = create.prefab;
  std::copy(std::begin(create.position), std::end(create.position), created.position);
  std::copy(std::begin(create.rotation), std::end(create.rotation), created.rotation);
  created.data = create.data;
  Object& object = player.room->objects[created.objectId];
  object.owner = player.id;
  object.created = created;
  Broadcast(*player.room, created);
}

void RoomServerCore::DestroyOwned(Player& player, std::uint32_t objectId) {
  auto found = player.room->objects.find(objectId);
  if (found == player.room->objects.end() || found->second.owner != player.id) {
    ++counters_.droppedNotOwner;
    Drop(player, "removing object " + std::to_string(objectId) + " it does not own");
    return;
  }
  RemoveObject(*player.room, objectId);
}

void RoomServerCore::Call(Player& player, const CallRpc& call) {
  auto found = player.room->objects.find(call.objectId);
  if (found == player.room->objects.end() || found->second.owner != player.id) {
    ++counters_.droppedNotOwner;
    Drop(player, "call \"" + call.method + "\" on object " + std::to_string(call.objectId) + " it does not own");
    return;
  }
  RpcDelivered delivered{call.objectId, player.id, call.method, call.args};
  Broadcast(*player.room, delivered);  // the sender too
  if (call.target == RpcTarget::AllBuffered) player.room->buffered.push_back(std::move(delivered));
  ++counters_.relayedCalls;
}

void RoomServerCore::Stream(Player& player, const SendStream& stream) {
  auto found = player.room->objects.find(stream.objectId);
  if (found == player.room->objects.end() || found->second.owner != player.id) {
    ++counters_.droppedNotOwner;
    Drop(player, "state for object " + std::to_string(stream.objectId) + " it does not own");
    return;
  }
  Object& object = found->second;
  if (object.streamed && stream.sequence <= object.lastSequence) {
    ++counters_.droppedStale;  // late or repeated: a newer state is already out
    return;
  }
  object.streamed = true;
  object.lastSequence = stream.sequence;
  Broadcast(*player.room, StreamDelivered{stream.objectId, player.id, stream.sequence, stream.payload}, player.id, false);
  ++counters_.relayedStreamPackets;
}

void RoomServerCore::RemoveObject(Room& room, std::uint32_t objectId) {
  room.objects.erase(objectId);
  std::erase_if(room.buffered, [objectId](const RpcDelivered& call) { return call.objectId == objectId; });
  Broadcast(room, ObjectDestroyed{objectId});
}

void RoomServerCore::Disconnected(PeerId peer) {
  auto found = players_.find(peer);
  if (found == players_.end()) return;
  Leave(found->second);
  peerOf_.erase(found->second.id);
  players_.erase(found);
}

void RoomServerCore::Leave(Player& player) {
  Room* room = player.room;
  if (room == nullptr) return;
  player.room = nullptr;
  std::erase(room->members, player.id);
  std::vector<std::uint32_t> owned;
  for (const auto& [id, object] : room->objects)
    if (object.owner == player.id) owned.push_back(id);
  for (std::uint32_t id : owned) RemoveObject(*room, id);
  Broadcast(*room, PlayerLeft{player.id});
  if (room->members.empty()) rooms_.erase(room->name);
}

void RoomServerCore::Send(PeerId peer, const Message& message, bool reliable) {
  outgoing_.push_back({peer, std::make_shared<const std::vector<std::uint8_t>>(Encode(message)), reliable});
}

void RoomServerCore::Broadcast(const Room& room, const Message& message, std::uint32_t except, bool reliable) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(Encode(message));
  for (std::uint32_t member : room.members) {
    if (member == except) continue;
    if (const Player* player = ById(member)) outgoing_.push_back({player->peer, bytes, reliable});
  }
}

RoomServerCore::Player* RoomServerCore::ById(std::uint32_t id) {
  auto peer = peerOf_.find(id);
  if (peer == peerOf_.end()) return nullptr;
  auto player = players_.find(peer->second);
  return player == players_.end() ? nullptr : &player->second;
}

void RoomServerCore::Drop(Player& player, const std::string& why) {
  // A misbehaving client must not flood the log: a few lines each, then every hundredth.
  ++player.droppedLogs;
  if (!log_ || (player.droppedLogs > kLoggedDropsPerPlayer && player.droppedLogs % 100 != 0)) return;
  log_("Dropped from player " + std::to_string(player.id) + ": " + why);
}

RoomServerStats RoomServerCore::Stats() const {
  RoomServerStats stats = counters_;
  stats.players = players_.size();
  stats.rooms = rooms_.size();
  for (const auto& [name, room] : rooms_) {
    stats.objects += room->objects.size();
    stats.bufferedCalls += room->buffered.size();
  }
  return stats;
}

}  // namespace cc::net
