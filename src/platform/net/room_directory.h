#pragma once
// The room directory that room servers of one game share, kept in Redis: which servers are up
// (address, capacity, load) and which server holds each open room with how many players. Every
// entry expires unless renewed, so a server that dies loses its place and its rooms within the
// expiry; a room is claimed by one server at a time, atomically, and only its holder may renew
// or release it. Commands go with their arguments apart (never pasted into a command line), so
// a room name can hold any text.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cc::net {

struct DirectoryServer {
  std::string id;
  std::string address;  // host:port players reach it at
  int capacity = 0;     // players it takes
  int load = 0;         // players it has
};

struct DirectoryRoom {
  std::string name;
  std::string serverId;
  int players = 0;
};

class RoomDirectory {
 public:
  // Connects to the Redis server at "host:port" (port 6379 when left out). Entries live under
  // `keyPrefix` and expire `ttl` after their last renewal. Null with the reason in `error`.
  static std::unique_ptr<RoomDirectory> Connect(const std::string& endpoint, std::string keyPrefix,
                                                std::chrono::milliseconds ttl, std::string& error);
  // Whether Connect would take these settings, apart from reaching the server.
  [[nodiscard]] static bool CheckSettings(const std::string& endpoint, const std::string& keyPrefix,
                                          std::chrono::milliseconds ttl, std::string& error);
  ~RoomDirectory();
  RoomDirectory(const RoomDirectory&) = delete;
  RoomDirectory& operator=(const RoomDirectory&) = delete;

  // Server entries may live shorter than claims, so a killed server drops out of the list
  // before its rooms come free and nobody is sent to it meanwhile (at least 100 ms).
  void SetServerTtl(std::chrono::milliseconds ttl);
  // Registers or renews this server's entry.
  [[nodiscard]] bool Announce(const DirectoryServer& server, std::string& error);
  [[nodiscard]] bool Withdraw(const std::string& serverId, std::string& error);
  // The servers whose entries have not expired.
  [[nodiscard]] bool Servers(std::vector<DirectoryServer>& servers, std::string& error);
  // The registered server with the most free places, if any.
  std::optional<DirectoryServer> MostFreeServer(std::string& error);

  // Claims `room` for `serverId` unless another server holds it; `holder` is the server that
  // holds it afterwards (`serverId` when the claim won).
  [[nodiscard]] bool Claim(const std::string& room, const std::string& serverId, std::string& holder, std::string& error);
  // Renews the holder's claim with its player count; false when `serverId` does not hold it.
  [[nodiscard]] bool Renew(const std::string& room, const std::string& serverId, int players, std::string& error);
  [[nodiscard]] bool Release(const std::string& room, const std::string& serverId, std::string& error);
  // Who holds `room`: empty when nobody does.
  [[nodiscard]] bool Holder(const std::string& room, std::string& holder, std::string& error);
  // The open rooms with their holders and player counts.
  [[nodiscard]] bool Rooms(std::vector<DirectoryRoom>& rooms, std::string& error);

 private:
  struct Impl;
  explicit RoomDirectory(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc::net
