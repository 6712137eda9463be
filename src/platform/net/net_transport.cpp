#include "platform/net/net_transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>

namespace cc::net {
namespace {

constexpr std::size_t kChannels = 2;  // 0: reliable and ordered; 1: unreliable state
constexpr enet_uint32 kDisconnectWaitMs = 200;

// ENet's global set-up, done once for the process and kept.
bool InitialiseOnce() {
  // A failed start is remembered as well: later calls return false without trying again.
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

// Queues the bytes to the peer; a packet the peer refuses (it is going away) is freed here,
// since ENet only takes packets it accepts.
void SendTo(ENetPeer* peer, std::span<const std::uint8_t> bytes, bool reliable) {
  // ENet copies the bytes here, so the caller's buffer may go as soon as this returns.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr) return;
  if (enet_peer_send(peer, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

// Packets a peer may have waiting to go out (or unacknowledged) before it counts as not taking
// in what its room sends; the game's own traffic stays far below.
constexpr std::size_t kMaxQueuedPacketsPerPeer = 4096;
// Events taken from the network in one round before the rooms see them.
constexpr std::size_t kEventsPerRound = 256;
constexpr double kQueueCheckSeconds = 0.25;
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

std::size_t CountUpTo(ENetList* list, std::size_t cap) {
  std::size_t n = 0;
  for (ENetListIterator at = enet_list_begin(list); at != enet_list_end(list) && n <= cap; at = enet_list_next(at)) ++n;
  return n;
}

std::size_t BytesIn(ENetList* list) {
  std::size_t bytes = 0;
  for (ENetListIterator at = enet_list_begin(list); at != enet_list_end(list); at = enet_list_next(at)) {
    const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(at);
    bytes += command->fragmentLength;
  }
  return bytes;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct RoomServer::Impl {
  ENetHost* host = nullptr;
  RoomServerCore core;
  std::map<PeerId, ENetPeer*> peers;
  PeerId lastPeer = 0;
  double nextQueueCheck = 0;
  struct Arrival {
    PeerId peer;
    std::size_t turn;  // how many earlier packets of the same peer this round holds
    ENetPacket* packet;
  };
  std::vector<Arrival> arrivals;
  std::map<PeerId, std::size_t> turns;

  static PeerId IdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
  }

  // A broadcast's bytes become one packet that every receiver's queue shares.
  void Deliver() {
    ENetPacket* packet = nullptr;
    const std::vector<std::uint8_t>* packed = nullptr;
    auto release = [&packet] {
      if (packet != nullptr && packet->referenceCount == 0) enet_packet_destroy(packet);
      packet = nullptr;
    };
    for (Outgoing& out : core.TakeOutgoing()) {
      auto found = peers.find(out.peer);
      if (found == peers.end()) continue;
      if (out.bytes.get() != packed || packet == nullptr ||
          ((packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0) != out.reliable) {
        release();
        packed = out.bytes.get();
        packet = enet_packet_create(packed->data(), packed->size(), out.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (packet == nullptr) continue;
      }
      enet_peer_send(found->second, out.reliable ? 0 : 1, packet);
    }
    release();
    for (PeerId id : core.TakeDisconnects()) {
      auto found = peers.find(id);
      if (found != peers.end()) enet_peer_disconnect_later(found->second, 0);
    }
  }

  void Take(const ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = ++lastPeer;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers[id] = event.peer;
        // The rooms hold every client to its own rate; ENet's throttle would instead drop the
        // states of quiet rooms whenever the server is busy with a loud one.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        char ip[64] = {};
        if (enet_address_get_host_ip(&event.peer->address, ip, sizeof ip) != 0) ip[0] = '\0';
        core.Connected(id, ip, SteadySeconds());
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = IdOf(event.peer);
        arrivals.push_back({id, turns[id]++, event.packet});
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = IdOf(event.peer);
        event.peer->data = nullptr;
        if (peers.erase(id) != 0) core.Disconnected(id);
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }

  // The round's packets in turns: every client's first, then every client's second, and so on.
  void FeedInTurns() {
    std::stable_sort(arrivals.begin(), arrivals.end(),
                     [](const Arrival& a, const Arrival& b) { return a.turn < b.turn; });
    const double now = SteadySeconds();
    for (const Arrival& arrival : arrivals) {
      if (peers.contains(arrival.peer))
        core.Received(arrival.peer, std::span<const std::uint8_t>(arrival.packet->data, arrival.packet->dataLength), now);
      enet_packet_destroy(arrival.packet);
    }
    arrivals.clear();
    turns.clear();
  }

  void CheckQueues(double now) {
    if (now < nextQueueCheck) return;
    nextQueueCheck = now + kQueueCheckSeconds;
    std::vector<PeerId> overloaded;
    for (auto& [id, peer] : peers) {
      const std::size_t queued = CountUpTo(&peer->outgoingCommands, kMaxQueuedPacketsPerPeer) +
                                 CountUpTo(&peer->sentReliableCommands, kMaxQueuedPacketsPerPeer);
      if (queued > kMaxQueuedPacketsPerPeer) overloaded.push_back(id);
    }
    for (PeerId id : overloaded) {
      ENetPeer* peer = peers[id];
      peers.erase(id);
      peer->data = nullptr;
      core.Overloaded(id);
      enet_peer_disconnect_now(peer, 0);
    }
  }
};

RoomServer::RoomServer() : impl_(std::make_unique<Impl>()) {}
// Defined here because the header only declares Impl, and unique_ptr needs the full type to delete
// it.
RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start(const std::string& address, std::uint16_t port, std::size_t maxPeers, std::string& error,
                       RoomServerCore::LogSink log, RoomServerLimits limits) {
  if (!InitialiseOnce()) {
    error = "the network library could not start";
    return false;
  }
  ENetAddress at;
  if (enet_address_set_host_ip(&at, address.c_str()) != 0 && enet_address_set_host(&at, address.c_str()) != 0) {
    error = "'" + address + "' is not an address of this machine";
    return false;
  }
  at.port = port;
  impl_->host = enet_host_create(&at, maxPeers, kChannels, 0, 0);
  if (impl_->host == nullptr) {
    error = "cannot listen on " + address + ":" + std::to_string(port) + " (in use, or not this machine's)";
    return false;
  }
  // Nothing bigger than the largest message is taken in, and a peer's half-received packets
  // hold at most a few of those.
  impl_->host->maximumPacketSize = limits.packetBytes;
  // Room for bursts while a round is busy: what the socket cannot hold is lost for everyone.
  enet_socket_set_option(impl_->host->socket, ENET_SOCKOPT_RCVBUF, kReceiveBufferBytes);
  enet_socket_set_option(impl_->host->socket, ENET_SOCKOPT_SNDBUF, kReceiveBufferBytes);
  impl_->host->maximumWaitingData = 4 * limits.packetBytes;
  impl_->core = RoomServerCore(std::move(log), limits);
  return true;
}

std::uint16_t RoomServer::port() const { return impl_->host != nullptr ? impl_->host->address.port : 0; }

void RoomServer::Service(std::uint32_t waitMilliseconds) {
  if (impl_->host == nullptr) return;
  ENetEvent event;
  // Reads the socket until it is empty (or the round is full), so a flood cannot fill the
  // socket's buffer while the rooms are busy and push out other clients' packets.
  int result = enet_host_service(impl_->host, &event, waitMilliseconds);
  std::size_t taken = 0;
  while (result > 0) {
    impl_->Take(event);
    if (++taken >= kEventsPerRound) break;
    result = enet_host_service(impl_->host, &event, 0);
  }
  impl_->FeedInTurns();
  const double now = SteadySeconds();
  impl_->core.Tick(now);
  impl_->Deliver();
  impl_->CheckQueues(now);
  enet_host_flush(impl_->host);
}

void RoomServer::BeginDrain(double seconds) {
  impl_->core.BeginDrain(seconds, SteadySeconds());
  impl_->Deliver();
  if (impl_->host != nullptr) enet_host_flush(impl_->host);
}

bool RoomServer::Drained() const { return impl_->core.Drained(); }

std::size_t RoomServer::QueuedBytes() const {
  std::size_t bytes = 0;
  for (const auto& [id, peer] : impl_->peers)
    bytes += BytesIn(&peer->outgoingCommands) + BytesIn(&peer->sentReliableCommands) +
             BytesIn(&peer->sentUnreliableCommands);
  return bytes;
}

void RoomServer::Stop() {
  if (impl_->host == nullptr) return;
  for (auto& [id, peer] : impl_->peers) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(impl_->host);
  enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  impl_->peers.clear();
}

const RoomServerCore& RoomServer::core() const { return impl_->core; }
RoomServerCore& RoomServer::core() { return impl_->core; }

void RoomServer::Flush() {
  if (impl_->host == nullptr) return;
  impl_->Deliver();
  enet_host_flush(impl_->host);
}

struct ClientConnection::Impl {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
};

ClientConnection::ClientConnection() : impl_(std::make_unique<Impl>()) {}
ClientConnection::~ClientConnection() { Disconnect(); }

bool ClientConnection::Connect(const std::string& host, std::uint16_t port, std::string& error,
                               std::uint32_t lostAfterMilliseconds) {
  Disconnect();
  if (!InitialiseOnce()) {
    error = "the network library could not start";
    return false;
  }
  ENetAddress at;
  if (enet_address_set_host(&at, host.c_str()) != 0) {
    error = "the server '" + host + "' is not known";
    return false;
  }
  at.port = port;
  impl_->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (impl_->host == nullptr) {
    error = "no network connection can be opened";
    return false;
  }
  impl_->host->maximumPacketSize = kMaxMessageBytes;  // a server can send nothing bigger either
  impl_->host->maximumWaitingData = 4 * kMaxMessageBytes;
  impl_->peer = enet_host_connect(impl_->host, &at, kChannels, 0);
  if (impl_->peer == nullptr) {
    error = "the server '" + host + "' cannot be reached";
    Disconnect();
    return false;
  }
  if (lostAfterMilliseconds > 0) enet_peer_timeout(impl_->peer, 0, lostAfterMilliseconds / 2, lostAfterMilliseconds);
  return true;
}

void ClientConnection::Send(std::span<const std::uint8_t> bytes, bool reliable) {
  if (!impl_->connected) return;
  SendTo(impl_->peer, bytes, reliable);
  enet_host_flush(impl_->host);
}

std::vector<ClientEvent> ClientConnection::Poll(std::uint32_t waitMilliseconds) {
  std::vector<ClientEvent> events;
  if (impl_->host == nullptr) return events;
  ENetEvent event;
  int result = enet_host_service(impl_->host, &event, waitMilliseconds);
  while (result > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        impl_->connected = true;
        events.push_back({ClientEvent::Kind::Connected, {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        // The bytes are copied out because the packet is destroyed on the next line.
        events.push_back({ClientEvent::Kind::Received,
                          std::vector<std::uint8_t>(event.packet->data, event.packet->data + event.packet->dataLength)});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        impl_->connected = false;
        // The peer is no longer usable, but the host stays until Disconnect, so Poll may still be
        // called.
        impl_->peer = nullptr;
        events.push_back({ClientEvent::Kind::Disconnected, {}});
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    result = enet_host_check_events(impl_->host, &event);
  }
  return events;
}

bool ClientConnection::connected() const { return impl_->connected; }

void ClientConnection::Disconnect(bool wait) {
  if (impl_->host == nullptr) return;
  if (impl_->peer != nullptr && impl_->connected && !wait) {
    enet_peer_disconnect_now(impl_->peer, 0);
  } else if (impl_->peer != nullptr && impl_->connected) {
    enet_peer_disconnect(impl_->peer, 0);
    ENetEvent event;
    // Give the server a moment to hear it; whatever else arrives now is dropped.
    while (enet_host_service(impl_->host, &event, kDisconnectWaitMs) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
    }
  }
  enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  impl_->peer = nullptr;
  impl_->connected = false;
}

}  // namespace cc::net
