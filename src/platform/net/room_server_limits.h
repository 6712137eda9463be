#pragma once
// What one player, one room and the whole room server may make the server hold or send, with
// the defaults city-courier-server starts with (its --help lists the same numbers).

#include <cstddef>
#include <cstdint>

#include "platform/net/net_message.h"

namespace cc::net {

struct RoomServerLimits {
  int roomSize = 16;                        // players in one room (at most 64)
  std::size_t rooms = 128;                  // rooms open at once
  std::size_t connectionsPerAddress = 8;    // connections from one address at once
  double joinTimeoutSeconds = 10;           // to join after connecting, and between acknowledgements of the room's state
  std::size_t objectsPerPlayer = 4;         // networked objects one player has at once
  std::size_t keptCallsPerObject = 8;       // calls kept for later joiners, per object
  std::size_t keptCallsPerRoom = 256;       // the same, per room
  std::size_t keptBytesPerRoom = 512 * 1024;  // bytes of creation data and kept calls, per room
  std::size_t joinWindowBytes = 256 * 1024;   // bytes of the room's state sent ahead of the joiner's acknowledgements
  double messagesPerSecond = 60;            // each client's steady message rate...
  double messageBurst = 120;                // ...and how many it may send at once
  double bytesPerSecond = 48 * 1024;        // each client's steady byte rate...
  double byteBurst = 256 * 1024;            // ...and its burst (at least one message of the largest kind)
  std::size_t packetBytes = kMaxMessageBytes;  // the largest packet the transport takes
  int maximumRoomSize = 64;
};

// A token bucket: `rate` tokens a second up to `burst`; a take that does not fit leaves it as it is.
class TokenBucket {
 public:
  TokenBucket() = default;
  TokenBucket(double rate, double burst, double now) : rate_(rate), burst_(burst), tokens_(burst), at_(now) {}
  [[nodiscard]] bool Take(double amount, double now) {
    if (now > at_) {
      tokens_ = tokens_ + (now - at_) * rate_;
      if (tokens_ > burst_) tokens_ = burst_;
      at_ = now;
    }
    if (amount > tokens_) return false;
    tokens_ -= amount;
    return true;
  }

 private:
  double rate_ = 0;
  double burst_ = 0;
  double tokens_ = 0;
  double at_ = 0;
};

// Whether sequence `a` comes after `b`, counting on past the top of the range (serial-number
// arithmetic): 5 follows 4294967290.
constexpr bool SequenceAfter(std::uint32_t a, std::uint32_t b) {
  return a != b && static_cast<std::uint32_t>(a - b) < 0x80000000u;
}

}  // namespace cc::net
