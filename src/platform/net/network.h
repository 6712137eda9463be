#pragma once
// The game's side of online rooms: connecting to a room server, joining a room by name with a
// nickname, creating networked objects from registered kinds, and the players in the room.
// Everything the server sends is applied at the start of a frame, on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/net/net_message.h"
#include "platform/net/net_value.h"
#include "platform/net/net_transport.h"
#include "platform/net/server_list.h"

namespace cc {

class NetworkObject;

struct NetworkSettings {
  // The servers, tried in turn until one takes the player into the room; a name with several
  // addresses counts as several. Empty: the one server at `host` and `port`.
  std::vector<net::ServerAddress> servers;
  std::string host = net::kDefaultAddress;
  std::uint16_t port = net::kDefaultPort;
  std::string nickname;
  std::string room = net::kDefaultRoom;
  float sendRate = 10;  // state updates per second of each owned object
  // A server silent this long is gone; a room whose server is gone is sought again on the
  // servers of the list for `rejoinSeconds` (real time) before the game gives up.
  float lostAfterSeconds = 2;
  float rejoinSeconds = 30;
};

// How many times one join follows a server's word that the room lives on another: servers
// that send players to each other cannot keep a game going round.
inline constexpr int kMaxRedirects = 4;

// Reconnecting: the room's server was lost, and the game is joining the room again (the
// player's own objects stay and are made again there; the other players' copies are gone
// until they come back).
enum class NetworkState { Offline, Connecting, Joining, Ready, Reconnecting, Failed };
// Why the connection failed; the screen says it in the player's language, with lastError()'s detail
// (the server's reason, the transport's error).
enum class NetworkFailure { None, CannotConnect, Refused, Lost, TooManyRedirects };

struct NetworkPlayer {
  std::uint32_t id = 0;
  std::string nickname;
};

// Builds the local copy of a networked object of a kind (a car, say); it must carry a
// NetworkObject, which the network fills in.
using NetworkPrefab = std::function<GameObject*(Vector3 position, Quaternion rotation, const NetValues& data)>;

class Network {
 public:
  [[nodiscard]] static bool Connect(const NetworkSettings& settings);
  static void Disconnect();
  static NetworkState state();
  static NetworkFailure lastFailure();
  static const std::string& lastError();
  static bool IsConnectedAndReady() { return state() == NetworkState::Ready; }
  // The server the game is in the room through (or trying), "host:port"; empty when offline.
  static std::string CurrentServer();
  // How many times the game has joined its room again after losing the server.
  static int Rejoins();
  static std::uint32_t LocalPlayerId();
  static std::string NickName(std::uint32_t playerId);
  static std::vector<NetworkPlayer> Players();

  static void RegisterPrefab(std::string kind, NetworkPrefab build);
  // Asks the room for a new object of the kind, owned by this player; it appears on every game
  // (this one too) when the server has given it its id.
  static void Instantiate(const std::string& kind, Vector3 position, Quaternion rotation, NetValues data = {});
  static void Destroy(NetworkObject& object);
  static NetworkObject* Find(std::uint32_t viewId);
};

// Runs the connection: at each frame start it applies what arrived, and it sends the owned
// objects' state at the send rate.
class NetworkSystem : public EngineSystem {
 public:
  NetworkSystem();
  ~NetworkSystem() override;
  void OnFrameStart() override;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc
