#pragma once
// The messages between the game and the room server, and their compact binary form. Every
// field is checked against its limits when read; a message that does not decode is refused
// whole, so nothing half-read reaches a room or a scene.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/result.h"
#include "platform/net/net_value.h"

namespace cc::net {

// Games that do not know the newer kinds (acknowledgements, refused requests, shutdown) still
// play: they skip what they cannot read, and a small room's state fits the server's window.
inline constexpr std::uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kMaxNicknameBytes = 24;
inline constexpr std::size_t kMaxRoomBytes = 32;
// A join may carry longer names than a room keeps: the server cuts them (on a character
// boundary) rather than leaving the player without an answer.
inline constexpr std::size_t kMaxJoinTextBytes = 255;
// The room players meet in when they name none: one name in every language, so they all meet.
inline constexpr const char* kDefaultRoom = "City";
inline constexpr std::size_t kMaxNameBytes = 64;        // prefab and remote call names
inline constexpr std::size_t kMaxTextValueBytes = 4096;  // a customisation record fits easily
inline constexpr std::size_t kMaxValues = 16;
inline constexpr std::size_t kMaxStreamBytes = 512;
inline constexpr std::size_t kMaxReasonBytes = 128;
inline constexpr std::size_t kMaxHostBytes = 255;    // a host name or a written address
inline constexpr std::size_t kMaxListedRooms = 64;   // rooms in one answer to ListRooms

// Who a remote call goes to. Calls always reach the sender too.
enum class RpcTarget : std::uint8_t { All = 0, AllBuffered = 1 };

// Game to server.
struct JoinRoom {
  std::uint8_t version = kProtocolVersion;
  std::string nickname;
  std::string room;
  std::uint8_t maxPlayers = 0;  // not read: a room holds as many players as its server says
};
struct CreateObject {
  std::uint32_t requestId = 0;  // echoed back, so the creator knows which of its requests it was
  std::string prefab;
  float position[3] = {0, 0, 0};
  float rotation[4] = {0, 0, 0, 1};
  NetValues data;
};
struct DestroyObject {
  std::uint32_t objectId = 0;
};
struct CallRpc {
  std::uint32_t objectId = 0;
  RpcTarget target = RpcTarget::All;
  std::string method;
  NetValues args;
};
struct SendStream {
  std::uint32_t objectId = 0;
  std::uint32_t sequence = 0;
  std::vector<std::uint8_t> payload;
};
// While the room's state comes in after a join: how many bytes of it have arrived so far, so
// the server sends the next part only to a game that keeps up.
struct Acknowledge {
  std::uint32_t bytes = 0;
};

// Server to game.
struct Welcome {
  std::uint32_t playerId = 0;
  std::string room;
};
struct Refused {
  std::string reason;
};
struct PlayerJoined {
  std::uint32_t playerId = 0;
  std::string nickname;
};
struct PlayerLeft {
  std::uint32_t playerId = 0;
};
struct ObjectCreated {
  std::uint32_t objectId = 0;
  std::uint32_t ownerId = 0;
  std::uint32_t requestId = 0;
  std::string prefab;
  float position[3] = {0, 0, 0};
  float rotation[4] = {0, 0, 0, 1};
  NetValues data;
};
struct ObjectDestroyed {
  std::uint32_t objectId = 0;
};
struct RpcDelivered {
  std::uint32_t objectId = 0;
  std::uint32_t senderId = 0;
  std::string method;
  NetValues args;
};
struct StreamDelivered {
  std::uint32_t objectId = 0;
  std::uint32_t senderId = 0;
  std::uint32_t sequence = 0;
  std::vector<std::uint8_t> payload;
};
// Sent after the room's state, so the game knows it has everything that came before it.
struct Ready {};
// A request the server did not carry out; the player stays in the room.
enum class DeniedKind : std::uint8_t { Create = 0, Call = 1, Throttled = 2 };
struct Denied {
  DeniedKind kind = DeniedKind::Create;
  std::uint32_t subject = 0;  // the creation's request id, or the call's object id
  std::string reason;
};
// The server is closing: every player is told at once, and new joins are refused.
struct ShuttingDown {
  std::uint16_t seconds = 0;  // how long the rooms stay open at most
};
// The answer to a join for a room another server holds (or should open): join it there.
struct Redirect {
  std::string room;
  std::string host;
  std::uint16_t port = 0;
};
// Game to server, also before joining a room: which rooms are open.
struct ListRooms {};
struct RoomListEntry {
  std::string room;
  std::uint16_t players = 0;
  std::uint16_t capacity = 0;
};
// The open rooms, at most kMaxListedRooms of them.
struct RoomList {
  std::vector<RoomListEntry> rooms;
};

using Message = std::variant<JoinRoom, CreateObject, DestroyObject, CallRpc, SendStream, Welcome, Refused, PlayerJoined,
                             PlayerLeft, ObjectCreated, ObjectDestroyed, RpcDelivered, StreamDelivered, Ready,
                             Acknowledge, Denied, ShuttingDown, Redirect, ListRooms, RoomList>;

// The longest message that decodes: a creation with every value a text of the longest kind.
// The transport refuses bigger packets before anything reads them.
inline constexpr std::size_t kMaxMessageBytes =
    1 + 4 + 2 + kMaxNameBytes + 7 * 4 + 1 + kMaxValues * (1 + 2 + kMaxTextValueBytes);
static_assert(kMaxListedRooms <= 255 && 1 + 1 + kMaxListedRooms * (2 + kMaxRoomBytes + 2 + 2) <= kMaxMessageBytes,
              "a full room list fits in one message");

std::vector<std::uint8_t> Encode(const Message& message);
[[nodiscard]] Result<Message> Decode(std::span<const std::uint8_t> bytes);

// Texts a player gives the room: at most `maxBytes` of UTF-8 (cut on a character boundary),
// control, direction-changing and zero-width characters removed, spaces at both ends trimmed.
std::string CleanPlayerText(std::string_view text, std::size_t maxBytes);

}  // namespace cc::net
