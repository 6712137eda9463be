/*
 * Relays messages between players in rooms without touching a socket: calls bring in what the
 * transport saw, and what should happen next gathers in queues such as outgoing_ and disconnects_.
 * Received checks the rates, decodes and hands each message to its handler. A handler that turns a
 * player away only marks it as leaving and lists it in kicked_; Settle, run at the end of the
 * entry points that can kick, takes it out of its room. With the directory on, a join for a room
 * not open here waits until Place brings the answer.
 */
#include "platform/net/room_server_core.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace cc::net {

namespace {

constexpr double kSweepSeconds = 0.25;  // how often the join timeouts are looked at
constexpr double kListSeconds = 1;      // between two room lists for one connection

// In the order of the Refusal values, which index this table. The assert below compares only the
// counts, so a new reason needs its name at the same position.
constexpr std::string_view kRefusalNames[] = {
    "room_full", "rooms", "connections_per_address", "join_timeout", "join_stalled", "version", "shutting_down",
    "objects_per_player", "kept_calls_per_object", "kept_calls_per_room", "kept_bytes_per_room", "slow_receiver", "directory"};
static_assert(std::size(kRefusalNames) == static_cast<std::size_t>(Refusal::Count));

// Encodes once into bytes that can't change afterwards, so a broadcast queues one pointer per
// receiver and a room can keep the same bytes for later joiners.
SharedBytes Shared(const Message& message) { return std::make_shared<const std::vector<std::uint8_t>>(Encode(message)); }

std::string Seconds(double seconds) {
  return std::to_string(static_cast<long long>(std::lround(seconds))) + " s";
}

}  // namespace

std::string_view RefusalName(Refusal refusal) { return kRefusalNames[static_cast<std::size_t>(refusal)]; }

// Raises limits that would otherwise block valid traffic. A byte bucket smaller than the largest
// message could never let that message through, however long the player waited. The clamp needs
// maximumRoomSize to be at least 1.
RoomServerCore::RoomServerCore(LogSink log, RoomServerLimits limits) : log_(std::move(log)), limits_(limits) {
  limits_.roomSize = std::clamp(limits_.roomSize, 1, limits_.maximumRoomSize);
  limits_.joinWindowBytes = std::max(limits_.joinWindowBytes, kMaxMessageBytes);
  limits_.byteBurst = std::max(limits_.byteBurst, static_cast<double>(kMaxMessageBytes));
  limits_.messageBurst = std::max(limits_.messageBurst, 1.0);
}

// Time never runs backwards here: after 10.0, a call with 9.8 leaves now_ at 10.0, so the
// differences taken from earlier stamps don't turn negative.
void RoomServerCore::At(double now) {
  if (now > now_) now_ = now;
}

// Registers the player in full before any refusal, because Kick needs its id and address and
// Disconnected later undoes the same entries. A refused connection therefore counts towards its
// address until it is really gone.
void RoomServerCore::Connected(PeerId peer, std::string address, double now) {
  At(now);
  Player& player = players_[peer];
  player.peer = peer;
  player.id = NewPlayerId();
  player.address = std::move(address);
  player.connectedAt = now_;
  player.messages = TokenBucket(limits_.messagesPerSecond, limits_.messageBurst, now_);
  player.bytes = TokenBucket(limits_.bytesPerSecond, limits_.byteBurst, now_);
  peerOf_[player.id] = peer;
  std::size_t& fromThere = connectionsFrom_[player.address];
  ++fromThere;
  if (draining_) {
    // The new connection is already counted, so with a limit of 4 the fifth one is refused.
    // Connections with an empty address are exempt, as they can't be told apart.
    Kick(player, Refusal::ShuttingDown, "the server is shutting down");
  } else if (!player.address.empty() && fromThere > limits_.connectionsPerAddress) {
    Kick(player, Refusal::ConnectionsPerAddress,
         "more than " + std::to_string(limits_.connectionsPerAddress) + " connections from one address");
  }
  Settle();
}

void RoomServerCore::Received(PeerId peer, std::span<const std::uint8_t> bytes, double now) {
  At(now);
  auto found = players_.find(peer);
  if (found == players_.end() || found->second.leaving) return;
  Player& player = found->second;
  // The rates are checked before anything is read, so a flood costs the server next to nothing.
  if (!player.messages.Take(1, now_) || !player.bytes.Take(static_cast<double>(bytes.size()), now_)) {
    ++counters_.droppedThrottled;
    // The flag limits the notice and the log line to one per spell of throttling; the first
    // message that passes both buckets clears it.
    if (!player.throttled) {
      player.throttled = true;
      Send(player, Denied{DeniedKind::Throttled, 0, "too many messages: some were dropped"});
      log_.Write("Throttled player " + std::to_string(player.id) + ": over " +
                     std::to_string(static_cast<long>(limits_.messagesPerSecond)) + " messages or " +
                     std::to_string(static_cast<long>(limits_.bytesPerSecond)) + " bytes a second",
                 now_);
    }
    return;
  }
  player.throttled = false;
  Result<Message> decoded = Decode(bytes);
  if (!decoded) {
    ++counters_.droppedUndecodable;
    Dropped(player, "a message that does not decode (" + decoded.error() + ")");
    return;
  }
  std::visit(
      [&](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, JoinRoom>) {
          Join(player, m);
        } else if constexpr (std::is_same_v<M, ListRooms>) {
          // A short question with a long answer: one a second per connection is plenty for a menu.
          if (now_ < player.nextListAt) {
            // Counted as throttled but not answered, and the throttled flag stays as it is.
            ++counters_.droppedThrottled;
            return;
          }
          player.nextListAt = now_ + kListSeconds;
          // With the directory the list also covers other servers, so the question is queued and
          // AnswerRoomList is called once the answer is back; otherwise the rooms open here are
          // the whole answer.
          if (directed_) {
            listRequests_.push_back(player.peer);
          } else {
            AnswerRoomList(player.peer, OpenRooms());
          }
        } else if constexpr (std::is_same_v<M, Acknowledge>) {
          if (Replay* replay = player.replay.get()) {
            // Capped at what was sent: with 5000 bytes sent, a claim of 9000 counts as 5000.
            // Otherwise sent minus acknowledged, both unsigned, would wrap to a huge number in
            // PumpReplay and stop the replay.
            const std::uint64_t upTo = std::min<std::uint64_t>(m.bytes, replay->sent);
            // Only a higher figure is progress. Repeating an old one does not move progressAt, so
            // it can't put off the stall timeout in Tick.
            if (upTo > replay->acknowledged) {
              replay->acknowledged = upTo;
              replay->progressAt = now_;
            }
            PumpReplay(player);
          }
        } else if constexpr (std::is_same_v<M, CreateObject> || std::is_same_v<M, DestroyObject> ||
                             std::is_same_v<M, CallRpc> || std::is_same_v<M, SendStream>) {
          // Create, DestroyOwned, Call and Stream use player.room without a check of their own and
          // rely on this one.
          if (player.room == nullptr) {
            ++counters_.droppedOutOfPlace;
            Dropped(player, "a room message before joining a room");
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
          ++counters_.droppedOutOfPlace;
          Dropped(player, "a message only the server sends");
        }
      },
      decoded.value());
  Settle();
}

// Joins and room placement: the one place that decides who goes to which room.
void RoomServerCore::Join(Player& player, const JoinRoom& join) {
  // A join still waiting for the directory counts as the first one, so a player has at most one
  // placement open.
  if (player.room != nullptr || !player.placing.empty()) {
    ++counters_.droppedOutOfPlace;
    Dropped(player, "a second join");
    return;
  }
  if (draining_) {
    Kick(player, Refusal::ShuttingDown, "the server is shutting down");
    return;
  }
  if (join.version != kProtocolVersion) {
    Kick(player, Refusal::Version, "this game speaks another version of the room protocol");
    return;
  }
  std::string roomName = CleanPlayerText(join.room, kMaxRoomBytes);
  if (roomName.empty()) roomName = kDefaultRoom;
  player.nickname = CleanPlayerText(join.nickname, kMaxNicknameBytes);
  if (player.nickname.empty()) player.nickname = "Player" + std::to_string(player.id);
  // A room already open here needs no question to the directory; its claim is held and renewed
  // elsewhere.
  if (directed_ && !rooms_.contains(roomName)) {
    // Copied before the name is moved into the request. A non-empty placing marks the player as
    // waiting, and Place reads the room from it.
    player.placing = roomName;
    placements_.push_back({player.peer, std::move(roomName)});
    return;
  }
  Enter(player, roomName);
}

// Puts the player into the room, opening it if needed. The limits are checked here even for joins
// the directory sent here, because rooms may have opened or filled since it was asked. The limit
// on rooms applies only to a join that would open a new one.
void RoomServerCore::Enter(Player& player, const std::string& roomName) {
  auto existing = rooms_.find(roomName);
  if (existing == rooms_.end() && rooms_.size() >= limits_.rooms) {
    Kick(player, Refusal::Rooms, "no more rooms can be opened on this server");
    return;
  }
  if (existing != rooms_.end() && existing->second->members.size() >= static_cast<std::size_t>(limits_.roomSize)) {
    Kick(player, Refusal::RoomFull, "the room is full");
    return;
  }
  if (existing == rooms_.end()) {
    auto made = std::make_unique<Room>();
    made->name = roomName;
    existing = rooms_.emplace(roomName, std::move(made)).first;
    log_.Write("Room opened: \"" + roomName + "\"", now_);
  }
  Room& room = *existing->second;

  // The newcomer learns the room as it stands (who is in it, its objects, the kept calls), sent
  // as fast as it acknowledges; what happens in the room meanwhile follows after.
  Send(player, Welcome{player.id, room.name});
  // Welcome went out before the replay existed, so its bytes are not part of sent; counting starts
  // with what follows it.
  auto replay = std::make_unique<Replay>();
  for (std::uint32_t member : room.members)
    if (const Player* other = ById(member)) replay->items.push_back(Shared(PlayerJoined{other->id, other->nickname}));
  // Objects go before the kept calls, which refer to them, and Ready comes last to mark the state
  // as complete.
  for (const auto& [id, object] : room.objects) replay->items.push_back(object.created);
  for (const KeptCall& call : room.kept) replay->items.push_back(call.bytes);
  replay->items.push_back(Shared(Ready{}));
  replay->progressAt = now_;
  // Sent before the newcomer joins the member list, so it does not hear of its own arrival.
  Broadcast(room, PlayerJoined{player.id, player.nickname});
  room.members.push_back(player.id);
  // From here on reliable broadcasts to this player land in replay->held, behind the state it is
  // still receiving.
  player.room = &room;
  player.replay = std::move(replay);
  ++counters_.joins;
  log_.Write("Joined: player " + std::to_string(player.id) + " \"" + player.nickname + "\" to room \"" + room.name +
                 "\" (" + std::to_string(room.members.size()) + " players)",
             now_);
  PumpReplay(player);
}

// Sends replay items while the unacknowledged bytes stay within the window; called on joining and
// on each acknowledgement during the replay. If the window were 64000 bytes, with 60000 sent and
// 10000 acknowledged, a 12000-byte item goes out (62000 ahead), and a further 5000 would make
// 67000 and waits.
void RoomServerCore::PumpReplay(Player& player) {
  Replay* replay = player.replay.get();
  if (replay == nullptr) return;
  while (replay->next < replay->items.size()) {
    const SharedBytes& item = replay->items[replay->next];
    const std::uint64_t ahead = replay->sent - replay->acknowledged;
    // With nothing outstanding an item goes out whatever its size, so the replay can't wait for an
    // acknowledgement that would never come.
    if (ahead > 0 && ahead + item->size() > limits_.joinWindowBytes) return;  // wait for the game
    // Queued directly, not through SendShared, which would add the size to sent a second time.
    outgoing_.push_back({player.peer, item, true});
    replay->sent += item->size();
    ++replay->next;
  }
  // Everything up to Ready is out: the room's news since the join follows in its order.
  std::vector<Outgoing> held = std::move(replay->held);
  // The held messages were moved out first because this destroys the replay. They follow in one
  // go, outside the window; Broadcast has kept their total within joinWindowBytes, or kicked the
  // player.
  player.replay.reset();
  for (Outgoing& out : held) outgoing_.push_back(std::move(out));
}

void RoomServerCore::Create(Player& player, const CreateObject& create) {
  Room& room = *player.room;
  if (player.objects >= limits_.objectsPerPlayer) {
    Deny(player, Refusal::ObjectsPerPlayer, DeniedKind::Create, create.requestId,
         "at most " + std::to_string(limits_.objectsPerPlayer) + " objects per player");
    return;
  }
  // Built and encoded before the size check, since the room's budget counts the encoded message. A
  // creation refused there merely leaves its object id unused.
  ObjectCreated created;
  created.ownerId = player.id;
  created.requestId = create.requestId;
  created.prefab = create.prefab;
  std::copy(std::begin(create.position), std::end(create.position), created.position);
  std::copy(std::begin(create.rotation), std::end(create.rotation), created.rotation);
  created.data = create.data;
  created.objectId = NewObjectId();
  SharedBytes bytes = Shared(created);
  if (room.keptBytes + bytes->size() > limits_.keptBytesPerRoom) {
    Deny(player, Refusal::KeptBytesPerRoom, DeniedKind::Create, create.requestId,
         "the room holds no more creation data");
    return;
  }
  liveObjects_.insert(created.objectId);
  Object& object = room.objects[created.objectId];
  object.owner = player.id;
  object.created = bytes;
  room.keptBytes += bytes->size();
  ++player.objects;
  // Everyone gets it, the owner too, whose requestId ties the new object to its request. The same
  // bytes stay in the object for later joiners.
  Broadcast(room, bytes);
}

// An unknown id and another player's object are treated alike: the message is dropped and nothing
// changes.
void RoomServerCore::DestroyOwned(Player& player, std::uint32_t objectId) {
  auto found = player.room->objects.find(objectId);
  if (found == player.room->objects.end() || found->second.owner != player.id) {
    ++counters_.droppedNotOwner;
    Dropped(player, "removing object " + std::to_string(objectId) + " it does not own");
    return;
  }
  RemoveObject(*player.room, objectId);
}

// Passes a call on an owned object to the whole room. A call to be kept must pass all three limits
// before anything is changed, so a refused one is neither stored nor delivered. Other calls are
// bounded only by the player's message and byte rates.
void RoomServerCore::Call(Player& player, const CallRpc& call) {
  Room& room = *player.room;
  auto found = room.objects.find(call.objectId);
  if (found == room.objects.end() || found->second.owner != player.id) {
    ++counters_.droppedNotOwner;
    Dropped(player, "call \"" + call.method + "\" on object " + std::to_string(call.objectId) + " it does not own");
    return;
  }
  Object& object = found->second;
  SharedBytes bytes = Shared(RpcDelivered{call.objectId, player.id, call.method, call.args});
  if (call.target == RpcTarget::AllBuffered) {
    if (object.keptCalls >= limits_.keptCallsPerObject) {
      Deny(player, Refusal::KeptCallsPerObject, DeniedKind::Call, call.objectId,
           "at most " + std::to_string(limits_.keptCallsPerObject) + " kept calls per object");
      return;
    }
    if (room.kept.size() >= limits_.keptCallsPerRoom) {
      Deny(player, Refusal::KeptCallsPerRoom, DeniedKind::Call, call.objectId, "the room keeps no more calls");
      return;
    }
    if (room.keptBytes + bytes->size() > limits_.keptBytesPerRoom) {
      Deny(player, Refusal::KeptBytesPerRoom, DeniedKind::Call, call.objectId, "the room keeps no more call data");
      return;
    }
    // Order matters: PumpReplay sends the kept calls to a newcomer in the order they were made.
    // Their bytes share one budget with the creation data.
    room.kept.push_back({call.objectId, bytes});
    room.keptBytes += bytes->size();
    ++object.keptCalls;
  }
  Broadcast(room, bytes);  // the sender too
  ++counters_.relayedCalls;
}

void RoomServerCore::Stream(Player& player, const SendStream& stream) {
  auto found = player.room->objects.find(stream.objectId);
  if (found == player.room->objects.end() || found->second.owner != player.id) {
    ++counters_.droppedNotOwner;
    Dropped(player, "state for object " + std::to_string(stream.objectId) + " it does not own");
    return;
  }
  Object& object = found->second;
  // The first state of an object is accepted whatever its number, as there is nothing to compare
  // it with.
  if (object.streamed && !SequenceAfter(stream.sequence, object.lastSequence)) {
    ++counters_.droppedStale;  // late or repeated: a newer state is already out
    return;
  }
  object.streamed = true;
  object.lastSequence = stream.sequence;
  // Unreliable and not sent back to its owner: a lost state is replaced by the next one.
  Broadcast(*player.room, StreamDelivered{stream.objectId, player.id, stream.sequence, stream.payload}, player.id, false);
  ++counters_.relayedStreamPackets;
}

// Gives back all that the object took from the limits: an object created with 300 bytes and
// holding two kept calls of 50 returns 400 to the room's budget. The sizes are read before the
// entries are erased.
void RoomServerCore::RemoveObject(Room& room, std::uint32_t objectId) {
  auto found = room.objects.find(objectId);
  if (found == room.objects.end()) return;
  room.keptBytes -= found->second.created->size();
  if (Player* owner = ById(found->second.owner); owner != nullptr && owner->objects > 0) --owner->objects;
  room.objects.erase(found);
  liveObjects_.erase(objectId);
  // Later joiners must not get calls for an object that is gone. A join already under way has its
  // own pointers to them and finds ObjectDestroyed in its held messages, after the replay.
  std::erase_if(room.kept, [&room, objectId](const KeptCall& call) {
    if (call.objectId != objectId) return false;
    room.keptBytes -= call.bytes->size();
    return true;
  });
  Broadcast(room, ObjectDestroyed{objectId});
}

// Forgets the connection. Leave runs first, while ById can still find the player through peerOf_,
// and the player itself is erased last, since its address and id are needed until then. An unknown
// peer is ignored, so a second report does no harm.
void RoomServerCore::Disconnected(PeerId peer) {
  auto found = players_.find(peer);
  if (found == players_.end()) return;
  Player& player = found->second;
  Leave(player);
  // An address with no connections left is removed, so the map doesn't grow with every address
  // ever seen.
  if (auto from = connectionsFrom_.find(player.address); from != connectionsFrom_.end() && --from->second == 0)
    connectionsFrom_.erase(from);
  peerOf_.erase(player.id);
  players_.erase(found);
  Settle();
}

// Kick does the counting and logging, Settle takes the player out of its room, and Disconnected
// then finds no room to leave, so the others hear of the departure once.
void RoomServerCore::Overloaded(PeerId peer) {
  auto found = players_.find(peer);
  if (found == players_.end()) return;
  Kick(found->second, Refusal::SlowReceiver, "this game does not take in what its room sends");
  Settle();
  std::erase(disconnects_, peer);  // the transport closes it itself
  Disconnected(peer);
}

// Does nothing for a player without a room, so Settle and Disconnected may both call it. The
// player is off the member list before any broadcast and gets none of the news of its own
// departure.
void RoomServerCore::Leave(Player& player) {
  Room* room = player.room;
  if (room == nullptr) return;
  player.room = nullptr;
  player.replay.reset();
  std::erase(room->members, player.id);
  // Collected first because RemoveObject erases from the map this loop walks.
  std::vector<std::uint32_t> owned;
  for (const auto& [id, object] : room->objects)
    if (object.owner == player.id) owned.push_back(id);
  for (std::uint32_t id : owned) RemoveObject(*room, id);
  Broadcast(*room, PlayerLeft{player.id});
  ++counters_.leaves;
  log_.Write("Left: player " + std::to_string(player.id) + " \"" + player.nickname + "\" from room \"" + room->name +
                 "\" (" + std::to_string(room->members.size()) + " players)",
             now_);
  if (room->members.empty()) {
    log_.Write("Room closed: \"" + room->name + "\"", now_);
    // Noted so that the room's claim in the directory can be released.
    if (directed_) closedRooms_.push_back(room->name);
    rooms_.erase(room->name);
  }
}

// Looks for joins that take too long, at most once per kSweepSeconds, so a kick may come about a
// quarter of a second late. Kick only marks players, which keeps players_ unchanged during the
// loop.
void RoomServerCore::Tick(double now) {
  At(now);
  if (now_ < nextSweep_) return;
  nextSweep_ = now_ + kSweepSeconds;
  for (auto& [peer, player] : players_) {
    if (player.leaving) continue;
    // Measured from the connection, so time spent waiting for the directory counts too.
    if (player.room == nullptr && now_ - player.connectedAt > limits_.joinTimeoutSeconds) {
      Kick(player, Refusal::JoinTimeout, "no join within " + Seconds(limits_.joinTimeoutSeconds));
    } else if (player.replay && now_ - player.replay->progressAt > limits_.joinTimeoutSeconds) {
      Kick(player, Refusal::JoinStalled, "the room's state was not taken in within " + Seconds(limits_.joinTimeoutSeconds));
    }
  }
  Settle();
}

// Only the first call counts; a later one can't move the deadline. Players without a room,
// including those waiting for a placement, are let go at once, while the others may play on until
// Drained reports true.
void RoomServerCore::BeginDrain(double seconds, double now) {
  At(now);
  if (draining_) return;
  draining_ = true;
  drainUntil_ = now_ + seconds;
  log_.WriteAlways("Shutting down: no more joins; the rooms close within " + Seconds(seconds));
  // The message carries whole seconds in 16 bits: 2.7 is told as 2 and 90000 as 65535. The
  // deadline itself keeps the full value.
  const auto told = static_cast<std::uint16_t>(std::clamp(seconds, 0.0, 65535.0));
  for (auto& [peer, player] : players_) {
    if (player.leaving) continue;
    if (player.room == nullptr) {
      Kick(player, Refusal::ShuttingDown, "the server is shutting down");
    } else {
      Send(player, ShuttingDown{told});
    }
  }
  Settle();
}

// From now on something must keep taking the queued placements and list requests and answer them;
// an unanswered join ends in the join timeout.
void RoomServerCore::PlaceRoomsThroughDirectory() { directed_ = true; }

// Applies the directory's answer to a waiting join. The answer can come late, so a player that has
// gone, is leaving or is not waiting is skipped.
void RoomServerCore::Place(PeerId peer, const Placement& placement, double now) {
  At(now);
  auto found = players_.find(peer);
  if (found == players_.end() || found->second.leaving || found->second.placing.empty()) return;
  Player& player = found->second;
  // Clearing placing lets an answer take effect once; a second one finds nothing waiting.
  const std::string room = std::exchange(player.placing, {});
  switch (placement.kind) {
    case Placement::Kind::Here:
      // The drain may have begun after the directory was asked.
      if (draining_) {
        Kick(player, Refusal::ShuttingDown, "the server is shutting down");
      } else {
        Enter(player, room);
      }
      break;
    case Placement::Kind::Elsewhere: SendElsewhere(player, room, placement.host, placement.port); break;
    case Placement::Kind::Refuse: Kick(player, Refusal::Directory, placement.reason); break;
  }
  Settle();
}

void RoomServerCore::AnswerRoomList(PeerId peer, std::vector<RoomListEntry> rooms) {
  auto found = players_.find(peer);
  if (found == players_.end() || found->second.leaving) return;
  // Fullest rooms first, equal ones by name: a with 3, b with 5 and c with 3 come out as b, a, c.
  // The cut below therefore drops the emptiest rooms.
  std::sort(rooms.begin(), rooms.end(), [](const RoomListEntry& a, const RoomListEntry& b) {
    return a.players != b.players ? a.players > b.players : a.room < b.room;
  });
  if (rooms.size() > kMaxListedRooms) rooms.resize(kMaxListedRooms);
  Send(found->second, RoomList{std::move(rooms)});
}

std::vector<RoomListEntry> RoomServerCore::OpenRooms() const {
  std::vector<RoomListEntry> open;
  open.reserve(rooms_.size());
  for (const auto& [name, room] : rooms_)
    open.push_back({name, static_cast<std::uint16_t>(room->members.size()), static_cast<std::uint16_t>(limits_.roomSize)});
  return open;
}

// Sends every member to the server that now holds the room. The room stays until Settle, where the
// last member to leave closes it.
void RoomServerCore::MoveRoom(std::string_view room, const std::string& host, std::uint16_t port, double now) {
  At(now);
  auto found = rooms_.find(room);
  if (found == rooms_.end()) return;
  const std::string name = found->second->name;
  for (std::uint32_t member : std::vector<std::uint32_t>(found->second->members))
    if (Player* player = ById(member)) SendElsewhere(*player, name, host, port);
  Settle();
}

// The player is told where its room lives and let go once that is out.
void RoomServerCore::SendElsewhere(Player& player, const std::string& room, const std::string& host, std::uint16_t port) {
  if (player.leaving) return;
  ++counters_.redirects;
  Send(player, Redirect{room, host, port});
  log_.Write("Redirected player " + std::to_string(player.id) + " to room \"" + room + "\" on " + host + ":" +
                 std::to_string(port),
             now_);
  // Set after the message is queued; from here on the player's input is ignored and broadcasts
  // pass it by. Settle does the rest.
  player.leaving = true;
  kicked_.push_back(player.peer);
}

// True once a drain has begun and either the last room is gone or the time is up, even with
// players still inside.
bool RoomServerCore::Drained() const { return draining_ && (rooms_.empty() || now_ >= drainUntil_); }

// Turns down one request and tells the player which; unlike Kick, it leaves the player in its
// room.
void RoomServerCore::Deny(Player& player, Refusal why, DeniedKind kind, std::uint32_t subject, const std::string& reason) {
  ++counters_.refused[static_cast<std::size_t>(why)];
  Send(player, Denied{kind, subject, reason});
  log_.Write("Refused player " + std::to_string(player.id) + ": " + reason, now_);
}

// Counts, tells and marks the player, once at most. It must not remove it from its room here,
// because callers such as Broadcast and Tick are still looping over the members or players.
void RoomServerCore::Kick(Player& player, Refusal why, const std::string& reason) {
  if (player.leaving) return;
  ++counters_.refused[static_cast<std::size_t>(why)];
  Send(player, Refused{reason});
  log_.Write("Refused player " + std::to_string(player.id) +
                 (player.address.empty() ? std::string() : " from " + player.address) + ": " + reason,
             now_);
  player.leaving = true;
  kicked_.push_back(player.peer);
}

// Kicked players leave their rooms here, after whatever loop found them is done.
void RoomServerCore::Settle() {
  // Leave broadcasts, which can kick a stalled joiner and add to kicked_, so the loop runs until
  // the list is empty.
  while (!kicked_.empty()) {
    const PeerId peer = kicked_.back();
    kicked_.pop_back();
    auto found = players_.find(peer);
    if (found == players_.end()) continue;
    Leave(found->second);
    disconnects_.push_back(peer);
  }
}

void RoomServerCore::Send(Player& player, const Message& message) { SendShared(player, Shared(message), true); }

void RoomServerCore::SendShared(Player& player, const SharedBytes& bytes, bool reliable) {
  // Without this a 40-byte notice sent during a replay would leave sent 40 bytes behind the game's
  // own count.
  if (Replay* replay = player.replay.get()) replay->sent += bytes->size();  // the game counts it too
  outgoing_.push_back({player.peer, bytes, reliable});
}

void RoomServerCore::Broadcast(const Room& room, const Message& message, std::uint32_t except, bool reliable) {
  Broadcast(room, Shared(message), except, reliable);
}

// A settled member gets the bytes at once; one still in its replay gets reliable messages through
// held, so it never sees news of an object before the object itself.
void RoomServerCore::Broadcast(const Room& room, const SharedBytes& bytes, std::uint32_t except, bool reliable) {
  for (std::uint32_t member : room.members) {
    if (member == except) continue;
    Player* player = ById(member);
    if (player == nullptr || player->leaving) continue;
    if (Replay* replay = player->replay.get()) {
      if (!reliable) {
        ++counters_.droppedWhileJoining;  // a newer state follows once the joiner is in
        continue;
      }
      replay->held.push_back({player->peer, bytes, true});
      replay->heldBytes += bytes->size();
      // Bounds what a slow joiner can pile up. The kick leaves room.members alone, so this loop
      // can go on.
      if (replay->heldBytes > limits_.joinWindowBytes)
        Kick(*player, Refusal::JoinStalled, "the room changed faster than this game took it in");
      continue;
    }
    outgoing_.push_back({player->peer, bytes, reliable});
    ++counters_.deliveredMessages;
  }
}

RoomServerCore::Player* RoomServerCore::ById(std::uint32_t id) {
  auto peer = peerOf_.find(id);
  if (peer == peerOf_.end()) return nullptr;
  auto player = players_.find(peer->second);
  return player == players_.end() ? nullptr : &player->second;
}

// Ids count up and skip 0 and every id still in use, so a wrapped counter never reuses a live one.
std::uint32_t RoomServerCore::NewPlayerId() {
  // After 4294967295 the counter wraps to 0, which is skipped; if 1 is still connected, the next
  // id is 2.
  do {
    ++lastPlayerId_;
  } while (lastPlayerId_ == 0 || peerOf_.contains(lastPlayerId_));
  return lastPlayerId_;
}

// Checked against the live objects of all rooms, so an object id is unique across the server and
// not just in its room.
std::uint32_t RoomServerCore::NewObjectId() {
  do {
    ++lastObjectId_;
  } while (lastObjectId_ == 0 || liveObjects_.contains(lastObjectId_));
  return lastObjectId_;
}

// Only logs: the player is not told, and the caller raises the matching counter.
void RoomServerCore::Dropped(Player& player, const std::string& why) {
  log_.Write("Dropped from player " + std::to_string(player.id) + ": " + why, now_);
}

// Starts from a copy of the running counters and adds the current figures by walking players and
// rooms, so counters_ itself must leave those fields at zero.
RoomServerStats RoomServerCore::Stats() const {
  RoomServerStats stats = counters_;
  stats.logLinesHeldBack = log_.heldBackTotal();
  stats.players = players_.size();
  stats.rooms = rooms_.size();
  stats.draining = draining_;
  for (const auto& [peer, player] : players_) {
    if (player.room != nullptr) ++stats.joinedPlayers;
    // Players still in their replay are counted as joined as well.
    if (player.replay) ++stats.joiningPlayers;
    if (!player.placing.empty()) ++stats.placingPlayers;
    if (player.throttled) ++stats.throttledClients;
  }
  for (const auto& [name, room] : rooms_) {
    stats.objects += room->objects.size();
    stats.bufferedCalls += room->kept.size();
    stats.keptBytes += room->keptBytes;
  }
  return stats;
}

}  // namespace cc::net
