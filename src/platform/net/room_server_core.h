#pragma once
// The rooms of the online game, apart from the wire: players joined by room name (the server's
// room size, not the joiner's), networked objects with exactly one owner, remote calls relayed
// to everyone in the room (kept for later joiners when asked, until their object goes), and
// the state stream relayed from owners to the others. Everything a client can make the server
// hold or send is capped (RoomServerLimits); each refusal is answered to the client and logged
// at a rate the whole process shares. Fed with what peers send and the time; answers what to
// send to whom and which connections to close. When rooms are spread over many servers, a join
// for a room not open here waits for the directory's word (here, elsewhere, or refused) and the
// room list comes from the directory; both are asked for and answered through this class.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/net/net_message.h"
#include "platform/net/room_server_limits.h"
#include "platform/net/room_server_log.h"

namespace cc::net {

using PeerId = std::uint64_t;
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct Outgoing {
  PeerId peer = 0;
  SharedBytes bytes;  // shared by every peer of a broadcast
  bool reliable = true;
};

// Why a connection was refused, a join turned away or a request not carried out.
enum class Refusal {
  RoomFull, Rooms, ConnectionsPerAddress, JoinTimeout, JoinStalled, Version, ShuttingDown,
  ObjectsPerPlayer, KeptCallsPerObject, KeptCallsPerRoom, KeptBytesPerRoom, SlowReceiver, Directory, Count
};
std::string_view RefusalName(Refusal refusal);

struct RoomServerStats {
  std::uint64_t relayedCalls = 0;
  std::uint64_t relayedStreamPackets = 0;
  std::uint64_t deliveredMessages = 0;  // messages handed to receivers, fan-out counted
  std::uint64_t droppedNotOwner = 0;
  std::uint64_t droppedStale = 0;
  std::uint64_t droppedUndecodable = 0;
  std::uint64_t droppedOutOfPlace = 0;  // room messages outside a room, server messages, second joins
  std::uint64_t droppedThrottled = 0;   // over a client's message or byte rate
  std::uint64_t droppedWhileJoining = 0;  // states not sent to a player still taking in the room
  std::uint64_t joins = 0;
  std::uint64_t leaves = 0;
  std::uint64_t redirects = 0;  // players sent to the server that holds their room
  std::array<std::uint64_t, static_cast<std::size_t>(Refusal::Count)> refused{};
  std::uint64_t logLinesHeldBack = 0;
  std::size_t throttledClients = 0;  // clients over their rate right now
  std::size_t bufferedCalls = 0;
  std::size_t keptBytes = 0;         // creation data and kept calls held for later joiners
  std::size_t players = 0;           // connections, joined or not
  std::size_t joinedPlayers = 0;
  std::size_t joiningPlayers = 0;    // still being sent their room's state
  std::size_t placingPlayers = 0;    // waiting for the directory to say where their room lives
  std::size_t rooms = 0;
  std::size_t objects = 0;
  bool draining = false;
};

// A join for a room that is not open here, while a directory decides where rooms live.
struct PlacementRequest {
  PeerId peer = 0;
  std::string room;
};
// The directory's word on one such join.
struct Placement {
  enum class Kind { Here, Elsewhere, Refuse } kind = Kind::Here;
  std::string host;  // Elsewhere: the server that holds (or is to open) the room
  std::uint16_t port = 0;
  std::string reason;  // Refuse
};

class RoomServerCore {
 public:
  using LogSink = std::function<void(const std::string&)>;

  explicit RoomServerCore(LogSink log = {}, RoomServerLimits limits = {});

  // `now`: seconds on a clock that only goes forward; each call moves the server's time on.
  void Connected(PeerId peer, std::string address = {}, double now = -1);
  void Received(PeerId peer, std::span<const std::uint8_t> bytes, double now = -1);
  void Disconnected(PeerId peer);
  // The transport holds too much unsent for this peer: it leaves its room at once, and the
  // transport closes it without waiting.
  void Overloaded(PeerId peer);
  // Drops connections that did not join in time and joiners that stopped taking the room in.
  void Tick(double now);

  // Stops taking joins and tells every player the rooms close within `seconds`.
  void BeginDrain(double seconds, double now = -1);
  // Draining and either every room is empty or the time is up.
  bool Drained() const;

  // From now on, rooms not open here are placed by a directory: joins for them wait in
  // TakePlacementRequests() for Place(), room lists in TakeRoomListRequests() for
  // AnswerRoomList(), and closed rooms are reported in TakeClosedRooms().
  void PlaceRoomsThroughDirectory();
  std::vector<PlacementRequest> TakePlacementRequests() { return std::move(placements_); }
  void Place(PeerId peer, const Placement& placement, double now = -1);
  std::vector<PeerId> TakeRoomListRequests() { return std::move(listRequests_); }
  // Sends the rooms, fullest first, at most kMaxListedRooms of them.
  void AnswerRoomList(PeerId peer, std::vector<RoomListEntry> rooms);
  std::vector<std::string> TakeClosedRooms() { return std::move(closedRooms_); }
  // The rooms open here, with their players and the room size.
  std::vector<RoomListEntry> OpenRooms() const;
  // The room now belongs to another server: every player in it is sent there.
  void MoveRoom(std::string_view room, const std::string& host, std::uint16_t port, double now = -1);

  // What the last calls produced, in order; taking it empties it.
  std::vector<Outgoing> TakeOutgoing() { return std::move(outgoing_); }
  // Connections to close once what was sent to them is out.
  std::vector<PeerId> TakeDisconnects() { return std::move(disconnects_); }
  RoomServerStats Stats() const;
  const RoomServerLimits& limits() const { return limits_; }

 private:
  struct Object {
    std::uint32_t owner = 0;
    SharedBytes created;
    std::uint32_t lastSequence = 0;
    bool streamed = false;
    std::size_t keptCalls = 0;
  };
  struct KeptCall {
    std::uint32_t objectId = 0;
    SharedBytes bytes;
  };
  struct Room {
    std::string name;
    std::vector<std::uint32_t> members;  // in joining order
    std::map<std::uint32_t, Object> objects;
    std::vector<KeptCall> kept;
    std::size_t keptBytes = 0;
  };
  // A joiner being sent its room's state, paced by its acknowledgements; what happens in the
  // room meanwhile waits behind it.
  struct Replay {
    std::vector<SharedBytes> items;  // ends with Ready
    std::size_t next = 0;
    std::uint64_t sent = 0;
    std::uint64_t acknowledged = 0;
    double progressAt = 0;
    std::vector<Outgoing> held;
    std::size_t heldBytes = 0;
  };
  struct Player {
    PeerId peer = 0;
    std::uint32_t id = 0;
    std::string nickname;
    std::string address;
    Room* room = nullptr;
    double connectedAt = 0;
    TokenBucket messages;
    TokenBucket bytes;
    bool throttled = false;
    bool leaving = false;
    std::size_t objects = 0;
    std::unique_ptr<Replay> replay;
    std::string placing;  // the room its join waits for the directory's word on
    double nextListAt = 0;  // no room list before
  };

  void At(double now);
  void Join(Player& player, const JoinRoom& join);
  void Enter(Player& player, const std::string& roomName);
  void SendElsewhere(Player& player, const std::string& room, const std::string& host, std::uint16_t port);
  void PumpReplay(Player& player);
  void Create(Player& player, const CreateObject& create);
  void DestroyOwned(Player& player, std::uint32_t objectId);
  void Call(Player& player, const CallRpc& call);
  void Stream(Player& player, const SendStream& stream);
  void RemoveObject(Room& room, std::uint32_t objectId);
  void Leave(Player& player);
  void Deny(Player& player, Refusal why, DeniedKind kind, std::uint32_t subject, const std::string& reason);
  // Answers the refusal and closes the connection once the answer is out.
  void Kick(Player& player, Refusal why, const std::string& reason);
  void Settle();

  void Send(Player& player, const Message& message);
  void SendShared(Player& player, const SharedBytes& bytes, bool reliable);
  void Broadcast(const Room& room, const SharedBytes& bytes, std::uint32_t except = 0, bool reliable = true);
  void Broadcast(const Room& room, const Message& message, std::uint32_t except = 0, bool reliable = true);
  void Dropped(Player& player, const std::string& why);
  Player* ById(std::uint32_t id);
  std::uint32_t NewPlayerId();
  std::uint32_t NewObjectId();

  RoomServerLog log_;
  RoomServerLimits limits_;
  double now_ = 0;
  double nextSweep_ = 0;
  bool draining_ = false;
  double drainUntil_ = 0;
  bool directed_ = false;
  std::vector<PlacementRequest> placements_;
  std::vector<PeerId> listRequests_;
  std::vector<std::string> closedRooms_;
  std::map<PeerId, Player> players_;
  std::map<std::uint32_t, PeerId> peerOf_;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms_;
  std::map<std::string, std::size_t, std::less<>> connectionsFrom_;
  std::unordered_set<std::uint32_t> liveObjects_;
  std::uint32_t lastPlayerId_ = 0;
  std::uint32_t lastObjectId_ = 0;
  std::vector<Outgoing> outgoing_;
  std::vector<PeerId> disconnects_;
  std::vector<PeerId> kicked_;
  RoomServerStats counters_;
};

}  // namespace cc::net
