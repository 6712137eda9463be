#pragma once
// The room server's log lines, held to a rate the whole process shares: many clients (or one
// reconnecting hundreds of times) cannot flood it. Lines over the rate are counted, and the
// next line that goes out says how many were held back.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/room_server_limits.h"

namespace cc::net {

class RoomServerLog {
 public:
  using Sink = std::function<void(const std::string&)>;
  static constexpr double kLinesPerSecond = 20;
  static constexpr double kBurst = 100;

  explicit RoomServerLog(Sink sink = {}) : sink_(std::move(sink)), budget_(kLinesPerSecond, kBurst, 0) {}

  void Write(const std::string& line, double now) {
    if (!sink_) return;
    if (!budget_.Take(1, now)) {
      ++heldBack_;
      ++heldBackTotal_;
      return;
    }
    if (heldBack_ == 0) {
      sink_(line);
    } else {
      sink_(line + " (" + std::to_string(heldBack_) + " lines held back)");
      heldBack_ = 0;
    }
  }
  // Lines that always go out (start, statistics, shutdown).
  void WriteAlways(const std::string& line) {
    if (sink_) sink_(line);
  }
  std::uint64_t heldBackTotal() const { return heldBackTotal_; }

 private:
  Sink sink_;
  TokenBucket budget_;
  std::uint64_t heldBack_ = 0;
  std::uint64_t heldBackTotal_ = 0;
};

}  // namespace cc::net
