#pragma once
// A room server inside the game, on a thread of its own: lets a player open a room on this
// machine for others on the same network without starting city-courier-server by hand.

#include <cstdint>
#include <string>

namespace cc::net {

class LocalRoomServer {
 public:
  // Opens the rooms on the address and port; answers why not when it cannot. Already running: true.
  [[nodiscard]] static bool Start(const std::string& address, std::uint16_t port, std::string& error);
  static bool Running();
  static std::uint16_t Port();
  static void Stop();
};

}  // namespace cc::net
