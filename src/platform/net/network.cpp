#include "platform/net/network.h"

#include <cmath>
#include <map>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/net_message.h"
#include "platform/net/room_server_limits.h"
#include "platform/net/network_object.h"
#include "platform/net/network_stream.h"

namespace cc {

namespace {
constexpr std::size_t kMaxCopiesPerPlayer = 4;       // what the room server lets one player have by default
constexpr float kMaxCreationCoordinate = 100000;     // metres from the world's middle
constexpr double kRetrySeconds = 0.5;                // between attempts while the room is sought again

net::CreateObject CreateRequest(std::uint32_t request, const std::string& kind, Vector3 position, Quaternion rotation,
                                NetValues data) {
  net::CreateObject create;
  create.requestId = request;
  create.prefab = kind;
  create.position[0] = position.x;
  create.position[1] = position.y;
  create.position[2] = position.z;
  create.rotation[0] = rotation.x;
  create.rotation[1] = rotation.y;
  create.rotation[2] = rotation.z;
  create.rotation[3] = rotation.w;
  create.data = std::move(data);
  return create;
}
}  // namespace

struct NetworkSystem::Impl {
  net::ClientConnection connection;
  NetworkSettings settings;
  NetworkState state = NetworkState::Offline;
  NetworkFailure failure = NetworkFailure::None;
  std::string lastError;
  std::uint32_t localPlayer = 0;
  std::map<std::uint32_t, std::string> players;
  std::map<std::string, NetworkPrefab, std::less<>> prefabs;
  std::map<std::uint32_t, Ref<NetworkObject>> objects;
  std::uint32_t lastRequest = 0;
  double nextSendAt = -1;
  int droppedLogs = 0;
  std::uint32_t joinBytes = 0;  // of the room's state received so far, acknowledged as it comes
  std::uint32_t acknowledgedBytes = 0;
  std::string lastNotice;

  // The servers to try, resolved, and where the game is in them.
  std::vector<net::ServerAddress> servers;
  std::size_t serverIndex = 0;
  std::size_t attemptsLeft = 0;  // of the first join: each server once
  net::ServerAddress joiningAt;  // the server of this attempt (a redirect's target too)
  std::string joinRoom;          // the room asked for there (a redirect may name it otherwise)
  int redirects = 0;
  std::uint32_t attempt = 0;  // counts connections made, so events of a left one are not taken
  // Rejoining: the room's server was lost; attempts go on round the list until the deadline.
  bool rejoining = false;
  double rejoinUntil = 0;
  net::ServerAddress lostAt;  // the server the room was lost with, until it is found again
  double nextAttemptAt = -1;  // a failed attempt waits a little before the next
  int rejoins = 0;
  // The player's own objects while the room is sought again, and the requests that make them
  // there; each keeps its game object, so the player drives on as if nothing happened.
  std::vector<Ref<NetworkObject>> waitingObjects;
  std::map<std::uint32_t, Ref<NetworkObject>> remaking;

  void Send(const net::Message& message, bool reliable = true) {
    const std::vector<std::uint8_t> bytes = net::Encode(message);
    connection.Send(bytes, reliable);
  }

  void Fail(NetworkFailure kind, std::string detail) {
    failure = kind;
    lastError = std::move(detail);
    switch (kind) {
      case NetworkFailure::Refused: Log::Error("Сеть: сервер отказал: " + lastError); break;
      case NetworkFailure::Lost: Log::Error("Сеть: связь с сервером потеряна"); break;
      case NetworkFailure::TooManyRedirects: Log::Error("Сеть: слишком много перенаправлений: " + lastError); break;
      default: Log::Error("Сеть: " + lastError); break;
    }
    state = NetworkState::Failed;
    rejoining = false;
    Forget();
    connection.Disconnect();
  }

  // The other players' copies go with the room; the player's own objects stay with their scene.
  void Forget() {
    for (auto& [id, object] : objects)
      if (NetworkObject* o = object.get(); o != nullptr && !o->IsMine()) cc::Destroy(&o->gameObject());
    objects.clear();
    players.clear();
    localPlayer = 0;
    waitingObjects.clear();
    remaking.clear();
  }

  // Starts the join at the server of this attempt; a server that cannot even be tried counts as
  // a failed attempt.
  void Attempt() {
    nextAttemptAt = -1;
    ++attempt;
    joinBytes = acknowledgedBytes = 0;
    std::string error;
    connection.Disconnect(false);
    if (!connection.Connect(joiningAt.host, joiningAt.port, error,
                            static_cast<std::uint32_t>(std::max(settings.lostAfterSeconds, 0.1f) * 1000))) {
      AttemptFailed(error);
      return;
    }
    state = NetworkState::Connecting;
  }

  void AttemptAt(std::size_t index) {
    serverIndex = index % servers.size();
    // While the room is sought again, the server it was lost with comes last: the others are
    // asked first, and the lost one only when it is the only one.
    if (rejoining && servers.size() > 1 && servers[serverIndex] == lostAt) serverIndex = (serverIndex + 1) % servers.size();
    joiningAt = servers[serverIndex];
    joinRoom = settings.room;
    redirects = 0;
    Attempt();
  }

  // This server did not take the player into the room: the next one is tried, on the first join
  // each once, when rejoining round the list until the time is up.
  void AttemptFailed(const std::string& why) {
    connection.Disconnect(false);
    lastError = why.empty() ? "no answer from " + joiningAt.ToText() : why;
    Log::Warning("Сеть: сервер " + joiningAt.ToText() + " недоступен: " + lastError);
    if (rejoining) {
      if (Time::realtimeSinceStartupAsDouble() >= rejoinUntil) {
        Fail(NetworkFailure::Lost, lastError);
        return;
      }
      serverIndex = (serverIndex + 1) % servers.size();
      state = NetworkState::Connecting;
      nextAttemptAt = Time::realtimeSinceStartupAsDouble() + kRetrySeconds;
      return;
    }
    if (attemptsLeft > 1) {
      --attemptsLeft;
      AttemptAt(serverIndex + 1);
      return;
    }
    const std::string detail = lastError;
    Fail(NetworkFailure::CannotConnect, detail);
  }

  // The server says the room lives on another one (answering the join, or moving the room the
  // player is in): the join goes there, the player's own objects with it.
  void FollowRedirect(const std::string& room, const std::string& host, std::uint16_t port) {
    if (++redirects > kMaxRedirects) {
      Fail(NetworkFailure::TooManyRedirects, joiningAt.ToText() + " -> " + host + ":" + std::to_string(port));
      return;
    }
    if (!net::IsServerHost(host) || port == 0) {
      AttemptFailed("the server sent the player to an address that is none");
      return;
    }
    // Until its claim on the room runs out, the directory still names the server that was lost:
    // another server is asked a moment later rather than waiting for the lost one to answer.
    if (rejoining && net::ServerAddress{host, port} == lostAt) {
      AttemptFailed("the room is still held by " + lostAt.ToText());
      return;
    }
    Log::Info("Сеть: комната на сервере " + host + ":" + std::to_string(port));
    if (localPlayer != 0) LeaveRoomKeepingOwn();
    joiningAt = {host, port};
    const std::string named = net::CleanPlayerText(room, net::kMaxRoomBytes);
    if (!named.empty()) joinRoom = named;
    Attempt();
  }

  // Out of the room, to join it again elsewhere: the others' copies go (they come back when
  // their owners are in the room again) and the player's own objects wait to be made again.
  void LeaveRoomKeepingOwn() {
    std::vector<Ref<NetworkObject>> own;
    for (auto& [id, ref] : objects)
      if (NetworkObject* o = ref.get(); o != nullptr && o->IsMine() && !o->prefab.empty()) own.emplace_back(o);
    for (const Ref<NetworkObject>& ref : waitingObjects)  // left again before they were made
      if (ref.get() != nullptr) own.push_back(ref);
    Forget();
    waitingObjects = std::move(own);
    for (const Ref<NetworkObject>& ref : waitingObjects) ref->ownerId = 0;
    if (!rejoining) rejoinUntil = Time::realtimeSinceStartupAsDouble() + settings.rejoinSeconds;
    rejoining = true;
    failure = NetworkFailure::None;
  }

  // The room's server is gone: the room is sought on the next server of the list (the same one
  // when it is the only one).
  void LoseRoom() {
    Log::Warning("Сеть: связь с сервером " + joiningAt.ToText() + " потеряна; снова в комнату");
    lostAt = joiningAt;
    LeaveRoomKeepingOwn();
    connection.Disconnect(false);
    serverIndex = (serverIndex + 1) % servers.size();
    state = NetworkState::Connecting;
    nextAttemptAt = Time::realtimeSinceStartupAsDouble();
  }

  // In the room again: the player's objects are asked for anew, in the order they were made.
  void RemakeOwnObjects() {
    for (const Ref<NetworkObject>& ref : waitingObjects) {
      NetworkObject* object = ref.get();
      if (object == nullptr) continue;
      object->ownerId = localPlayer;
      const std::uint32_t request = ++lastRequest;
      remaking[request] = object;
      Send(CreateRequest(request, object->prefab, object->transform().position(), object->transform().rotation(),
                         object->instantiationData));
    }
    waitingObjects.clear();
  }

  // The server made one of the player's objects that this game already has: the object takes
  // its new id and says again what it announced when it was first made.
  bool TakeRemade(const net::ObjectCreated& m) {
    auto found = remaking.find(m.requestId);
    if (m.ownerId != localPlayer || found == remaking.end()) return false;
    NetworkObject* object = found->second.get();
    remaking.erase(found);
    if (object == nullptr) {  // gone with its scene meanwhile
      Send(net::DestroyObject{m.objectId});
      return true;
    }
    object->viewId = m.objectId;
    object->ownerId = m.ownerId;
    object->receivedState = false;
    objects[m.objectId] = object;
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->gameObject().components())
      if (dynamic_cast<NetworkRejoinReceiver*>(component.get()) != nullptr) receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers)
      if (auto* r = dynamic_cast<NetworkRejoinReceiver*>(receiver.get())) r->OnNetworkRejoined(*object);
    return true;
  }

  void LogDropped(const std::string& why) {
    if (++droppedLogs <= 5 || droppedLogs % 100 == 0) Log::Warning("Сеть: отброшено: " + why);
  }

  void Handle(const net::Message& message) {
    std::visit([this](const auto& m) { On(m); }, message);
  }

  void On(const net::Welcome& m) {
    localPlayer = m.playerId;
    players[m.playerId] = settings.nickname;
    state = NetworkState::Joining;
    joinBytes = 0;
    acknowledgedBytes = 0;
    // Until they are made again, the player's objects are the player's own here too.
    for (const Ref<NetworkObject>& ref : waitingObjects)
      if (NetworkObject* object = ref.get()) object->ownerId = localPlayer;
  }
  void On(const net::Refused& m) { Fail(NetworkFailure::Refused, m.reason); }
  void On(const net::Denied& m) {
    lastNotice = m.reason;
    Log::Warning("Сеть: сервер не выполнил запрос: " + m.reason);
  }
  // The server is closing: leave at once rather than wait for it to drop the connection.
  void On(const net::ShuttingDown&) { Fail(NetworkFailure::Refused, "the server is shutting down"); }
  void On(const net::Redirect& m) { FollowRedirect(m.room, m.host, m.port); }
  void On(const net::RoomList&) {}  // a list this connection did not ask for
  void On(const net::PlayerJoined& m) { players[m.playerId] = m.nickname; }
  void On(const net::PlayerLeft& m) {
    players.erase(m.playerId);
    for (auto& [id, object] : objects)
      if (NetworkObject* o = object.get(); o != nullptr && o->ownerId == m.playerId) o->ownerId = 0;
  }
  void On(const net::Ready&) {
    state = NetworkState::Ready;
    redirects = 0;
    if (!rejoining) return;
    rejoining = false;
    lostAt = {};
    ++rejoins;
    Log::Info("Сеть: снова в комнате через " + joiningAt.ToText());
    RemakeOwnObjects();
  }

  void On(const net::ObjectCreated& m) {
    if (TakeRemade(m)) return;
    auto prefab = prefabs.find(m.prefab);
    if (prefab == prefabs.end()) {
      LogDropped("объект неизвестного вида '" + m.prefab + "'");
      return;
    }
    for (float c : m.position)
      if (std::fabs(c) > kMaxCreationCoordinate) {
        LogDropped("объект " + std::to_string(m.objectId) + " вне мира");
        return;
      }
    // However many objects a room sends, one player's cannot fill this game.
    if (m.ownerId != localPlayer) {
      std::size_t owned = 0;
      for (auto& [id, ref] : objects)
        if (const NetworkObject* o = ref.get(); o != nullptr && o->ownerId == m.ownerId) ++owned;
      if (owned >= kMaxCopiesPerPlayer) {
        LogDropped("больше " + std::to_string(kMaxCopiesPerPlayer) + " объектов игрока " + std::to_string(m.ownerId));
        return;
      }
    }
    GameObject* made = prefab->second({m.position[0], m.position[1], m.position[2]},
                                      Quaternion{m.rotation[0], m.rotation[1], m.rotation[2], m.rotation[3]}.Normalized(),
                                      m.data);
    NetworkObject* object = made != nullptr ? made->GetComponent<NetworkObject>() : nullptr;
    if (object == nullptr) {
      Log::Error("Сеть: вид '" + m.prefab + "' не создал сетевой объект");
      if (made != nullptr) cc::Destroy(made);
      return;
    }
    object->viewId = m.objectId;
    object->ownerId = m.ownerId;
    object->prefab = m.prefab;
    object->instantiationData = m.data;
    objects[m.objectId] = object;
  }

  void On(const net::ObjectDestroyed& m) {
    auto found = objects.find(m.objectId);
    if (found == objects.end()) return;
    if (NetworkObject* o = found->second.get()) cc::Destroy(&o->gameObject());
    objects.erase(found);
  }

  void On(const net::RpcDelivered& m) {
    NetworkObject* object = Find(m.objectId);
    if (object == nullptr) return;
    if (m.senderId != object->ownerId) {
      LogDropped("вызов \"" + m.method + "\" не от владельца объекта " + std::to_string(m.objectId));
      return;
    }
    // Receivers see the call in the order of their components; one may remove another.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->gameObject().components())
      if (dynamic_cast<NetworkRpcReceiver*>(component.get()) != nullptr) receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers)
      if (auto* r = dynamic_cast<NetworkRpcReceiver*>(receiver.get())) r->OnNetworkRpc(m.method, m.args, m.senderId);
  }

  void On(const net::StreamDelivered& m) {
    NetworkObject* object = Find(m.objectId);
    if (object == nullptr) return;
    if (m.senderId != object->ownerId || object->IsMine()) {
      LogDropped("состояние не от владельца объекта " + std::to_string(m.objectId));
      return;
    }
    if (object->receivedState && !net::SequenceAfter(m.sequence, object->lastAppliedSequence)) return;  // stale
    NetworkStream stream(m.payload);
    for (const Ref<Component>& observed : object->observedComponents)
      if (auto* observer = dynamic_cast<NetworkObserver*>(observed.get())) observer->OnNetworkSerialize(stream);
    object->receivedState = true;
    object->lastAppliedSequence = m.sequence;
  }

  template <class M>
  void On(const M&) {
    LogDropped("сообщение, которое шлёт только игра");
  }

  NetworkObject* Find(std::uint32_t id) {
    auto found = objects.find(id);
    if (found == objects.end()) return nullptr;
    NetworkObject* object = found->second.get();
    // This erases from the table, so a loop over objects must not call Find for the entry it
    // stands on.
    if (object == nullptr) objects.erase(found);  // gone with its scene
    return object;
  }

  void SendOwnedState() {
    const double now = Time::realtimeSinceStartupAsDouble();
    if (now < nextSendAt) return;
    // The schedule carries over from send to send, so frames that do not fall on a send time
    // do not slow the rate down; after a long stall it starts afresh instead of catching up.
    const double interval = 1.0 / std::max(settings.sendRate, 0.1f);
    nextSendAt = nextSendAt < 0 || now - nextSendAt > interval ? now + interval : nextSendAt + interval;
    for (auto& [id, ref] : objects) {
      NetworkObject* object = ref.get();
      if (object == nullptr || !object->IsMine() || object->observedComponents.empty()) continue;
      NetworkStream stream;
      for (const Ref<Component>& observed : object->observedComponents)
        if (auto* observer = dynamic_cast<NetworkObserver*>(observed.get())) observer->OnNetworkSerialize(stream);
      if (stream.bytes().size() > net::kMaxStreamBytes) {
        LogDropped("состояние объекта " + std::to_string(id) + " длиннее " + std::to_string(net::kMaxStreamBytes) + " байт");
        continue;
      }
      Send(net::SendStream{id, ++object->lastSentSequence, stream.bytes()},
           object->delivery == NetworkDelivery::Reliable);
    }
  }
};

namespace {

// Null when no engine is current; the Network functions then do nothing or return an empty answer.
NetworkSystem::Impl* Current() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->System<NetworkSystem>().impl() : nullptr;
}

}  // namespace

NetworkSystem::NetworkSystem() : impl_(std::make_unique<Impl>()) {}
NetworkSystem::~NetworkSystem() = default;

void NetworkSystem::OnFrameStart() {
  Impl& n = *impl_;
  if (n.state == NetworkState::Offline || n.state == NetworkState::Failed) return;
  if (n.nextAttemptAt >= 0) {
    if (Time::realtimeSinceStartupAsDouble() < n.nextAttemptAt) return;
    n.AttemptAt(n.serverIndex);
    if (n.state == NetworkState::Failed || n.nextAttemptAt >= 0) return;
  }
  for (net::ClientEvent& event : n.connection.Poll(0)) {
    switch (event.kind) {
      case net::ClientEvent::Kind::Connected:
        n.Send(net::JoinRoom{net::kProtocolVersion, n.settings.nickname, n.joinRoom, 0});
        break;
      case net::ClientEvent::Kind::Disconnected:
        // A server that had the player in the room is lost; one that never did is passed over.
        if (n.localPlayer != 0) {
          n.LoseRoom();
        } else {
          n.AttemptFailed({});
        }
        return;
      case net::ClientEvent::Kind::Received: {
        if (n.state == NetworkState::Joining) n.joinBytes += static_cast<std::uint32_t>(event.bytes.size());
        Result<net::Message> message = net::Decode(event.bytes);
        if (!message) {
          n.LogDropped("сообщение сервера не читается (" + message.error() + ")");
          break;
        }
        const std::uint32_t attempt = n.attempt;
        n.Handle(message.value());
        // Failed, or gone to another server: what else came from this one is not the room's.
        if (n.state == NetworkState::Failed || n.nextAttemptAt >= 0 || attempt != n.attempt) return;
        break;
      }
    }
  }
  // The server sends the room's state only as fast as it is taken in.
  if (n.state == NetworkState::Joining && n.joinBytes != n.acknowledgedBytes) {
    n.acknowledgedBytes = n.joinBytes;
    n.Send(net::Acknowledge{n.joinBytes});
  }
  if (n.state == NetworkState::Ready) n.SendOwnedState();
}

bool Network::Connect(const NetworkSettings& settings) {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr) return false;
  n->Forget();
  n->connection.Disconnect(false);
  n->settings = settings;
  n->settings.nickname = net::CleanPlayerText(settings.nickname, net::kMaxNicknameBytes);
  n->settings.room = net::CleanPlayerText(settings.room, net::kMaxRoomBytes);
  n->rejoining = false;
  n->rejoins = 0;
  n->nextAttemptAt = -1;
  n->failure = NetworkFailure::None;
  n->lastError.clear();
  std::vector<net::ServerAddress> listed = settings.servers;
  if (listed.empty()) listed.push_back({settings.host, settings.port});
  std::vector<std::string> unresolved;
  n->servers = net::ResolveServers(listed, unresolved);
  for (const std::string& name : unresolved) Log::Warning("Сеть: сервер '" + name + "' не найден");
  if (n->servers.empty()) {
    n->failure = NetworkFailure::CannotConnect;
    n->lastError = "the server '" + (unresolved.empty() ? std::string() : unresolved.front()) + "' is not known";
    Log::Error("Сеть: " + n->lastError);
    n->state = NetworkState::Failed;
    return false;
  }
  n->attemptsLeft = n->servers.size();
  n->AttemptAt(0);
  return n->state != NetworkState::Failed;
}

void Network::Disconnect() {
  if (NetworkSystem::Impl* n = Current()) {
    n->Forget();
    n->connection.Disconnect();
    n->state = NetworkState::Offline;
    n->rejoining = false;
    n->nextAttemptAt = -1;
  }
}

NetworkState Network::state() {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr) return NetworkState::Offline;
  if (n->rejoining && n->state != NetworkState::Failed) return NetworkState::Reconnecting;
  return n->state;
}

std::string Network::CurrentServer() {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr || n->state == NetworkState::Offline || n->state == NetworkState::Failed) return {};
  return n->joiningAt.ToText();
}

int Network::Rejoins() {
  NetworkSystem::Impl* n = Current();
  return n != nullptr ? n->rejoins : 0;
}

NetworkFailure Network::lastFailure() {
  NetworkSystem::Impl* n = Current();
  return n != nullptr ? n->failure : NetworkFailure::None;
}

const std::string& Network::lastError() {
  // Gives the returned reference something lasting to point at when there is no engine.
  static const std::string none;
  NetworkSystem::Impl* n = Current();
  return n != nullptr ? n->lastError : none;
}

std::uint32_t Network::LocalPlayerId() {
  NetworkSystem::Impl* n = Current();
  return n != nullptr ? n->localPlayer : 0;
}

std::string Network::NickName(std::uint32_t playerId) {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr) return {};
  auto found = n->players.find(playerId);
  return found != n->players.end() ? found->second : std::string();
}

std::vector<NetworkPlayer> Network::Players() {
  std::vector<NetworkPlayer> players;
  if (NetworkSystem::Impl* n = Current())
    for (const auto& [id, nickname] : n->players) players.push_back({id, nickname});
  return players;
}

// A second registration of a kind replaces the first. Register before the room's objects arrive,
// because one of an unknown kind is dropped and not retried.
void Network::RegisterPrefab(std::string kind, NetworkPrefab build) {
  if (NetworkSystem::Impl* n = Current()) n->prefabs[std::move(kind)] = std::move(build);
}

void Network::Instantiate(const std::string& kind, Vector3 position, Quaternion rotation, NetValues data) {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr || n->state != NetworkState::Ready) {
    Log::Warning("Сеть: объект '" + kind + "' не создан: нет комнаты");
    return;
  }
  n->Send(CreateRequest(++n->lastRequest, kind, position, rotation, std::move(data)));
}

// Only asks the server; the local object lives until ObjectDestroyed arrives.
void Network::Destroy(NetworkObject& object) {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr || !object.IsMine()) return;
  n->Send(net::DestroyObject{object.viewId});
}

NetworkObject* Network::Find(std::uint32_t viewId) {
  NetworkSystem::Impl* n = Current();
  return n != nullptr ? n->Find(viewId) : nullptr;
}

// The zero check matters: without a room LocalPlayerId is 0, and an ownerless object would
// otherwise count as ours.
bool NetworkObject::IsMine() const { return ownerId != 0 && ownerId == Network::LocalPlayerId(); }

std::string NetworkObject::OwnerNickName() const { return HasOwner() ? Network::NickName(ownerId) : std::string(); }

// Nothing is called here directly. The sender's own receivers run when the call returns as
// RpcDelivered.
void NetworkObject::RPC(std::string method, net::RpcTarget target, NetValues args) {
  NetworkSystem::Impl* n = Current();
  if (n == nullptr || n->state != NetworkState::Ready || !IsMine()) {
    Log::Warning("Сеть: вызов \"" + method + "\" не отправлен: объект не свой или нет комнаты");
    return;
  }
  n->Send(net::CallRpc{viewId, target, std::move(method), std::move(args)});
}

}  // namespace cc
