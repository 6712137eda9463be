#pragma once
// The room server's side of the room directory, on a thread of its own so that a slow or lost
// Redis never holds up the rooms: announces this server (address, capacity, load), renews the
// claims of the rooms open here and releases them when they close, decides where a join for a
// room not open here goes (here, the server that holds it, or the server with the most free
// places, claimed for it at once so two joins never open one room twice) and answers room lists.
// An unreachable directory is logged and retried; the rooms open here go on meanwhile.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/room_server_core.h"

namespace cc::net {

struct DirectoryAgentSettings {
  std::string endpoint;  // the directory's Redis, host:port
  std::string keyPrefix = "city-courier";
  std::string serverId;  // this process, unique in the fleet
  std::string publicHost;  // where players reach this server
  std::uint16_t publicPort = 0;
  int capacity = 0;          // players this server takes
  std::size_t roomLimit = 0;  // rooms it opens at most
  int roomSize = 0;           // players in one room
  std::chrono::milliseconds claimTtl{3000};
};

class RoomDirectoryAgent {
 public:
  using LogSink = std::function<void(const std::string&)>;

  RoomDirectoryAgent(DirectoryAgentSettings settings, LogSink log);
  // Releases this server's claims and its entry, unless the directory is out of reach.
  ~RoomDirectoryAgent();
  RoomDirectoryAgent(const RoomDirectoryAgent&) = delete;
  RoomDirectoryAgent& operator=(const RoomDirectoryAgent&) = delete;

  // One exchange with the rooms, from the relay loop: hands over what they ask of the directory
  // and applies the answers that came back. Never waits on the directory. True when an answer
  // changed the rooms (so what it produced can go out at once).
  bool Pump(RoomServerCore& core, double now);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc::net
