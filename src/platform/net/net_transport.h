#pragma once
// The wire under the rooms: UDP with reliable and unreliable channels (ENet). The server side
// serves the room logic; the client side is one connection to a server. Neither blocks longer
// than the wait it is given.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/net/room_server_core.h"

namespace cc::net {

inline constexpr std::uint16_t kDefaultPort = 7788;
inline constexpr const char* kDefaultAddress = "127.0.0.1";

class RoomServer {
 public:
  RoomServer();
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Listens on the address and port (port 0: any free one); answers why not when it cannot.
  [[nodiscard]] bool Start(const std::string& address, std::uint16_t port, std::size_t maxPeers, std::string& error,
                           RoomServerCore::LogSink log = {}, RoomServerLimits limits = {});
  std::uint16_t port() const;
  // Handles what arrived within `waitMilliseconds` and sends what the rooms answered. Messages
  // that arrived together are taken in turns, one per client, so a flooding client waits
  // behind everyone else's traffic rather than in front of it.
  void Service(std::uint32_t waitMilliseconds);
  // Stops taking joins and tells every player; Drained() once the rooms are empty or the time is up.
  void BeginDrain(double seconds);
  bool Drained() const;
  // Bytes waiting to go out to peers or to be acknowledged by them (a shared packet counts once
  // per peer): with the rooms' kept bytes, what clients make the server hold.
  std::size_t QueuedBytes() const;
  // Closes every connection at once, telling each peer.
  void Stop();
  const RoomServerCore& core() const;
  // For changes to the rooms made between rounds (the directory's answers); Flush() sends what
  // they produced without waiting for the next round.
  RoomServerCore& core();
  void Flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct ClientEvent {
  enum class Kind { Connected, Received, Disconnected } kind = Kind::Received;
  std::vector<std::uint8_t> bytes;
};

class ClientConnection {
 public:
  ClientConnection();
  ~ClientConnection();
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  // Starts connecting; the Connected event tells when it is through. A server that answers
  // nothing for `lostAfterMilliseconds` (0: the library's own, up to half a minute) counts as
  // gone: Disconnected, whether it never answered or stopped answering.
  [[nodiscard]] bool Connect(const std::string& host, std::uint16_t port, std::string& error,
                             std::uint32_t lostAfterMilliseconds = 0);
  void Send(std::span<const std::uint8_t> bytes, bool reliable);
  // What happened within `waitMilliseconds`.
  std::vector<ClientEvent> Poll(std::uint32_t waitMilliseconds = 0);
  bool connected() const;
  // Tells the server and waits a moment for it to hear; `wait` false only tells it (leaving
  // one server for another must not stall the frame).
  void Disconnect(bool wait = true);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc::net
