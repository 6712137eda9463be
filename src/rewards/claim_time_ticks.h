#pragma once
// The stored form of the last daily reward claim: a decimal count of 100-nanosecond ticks since
// 00:00:00 UTC on 1 January of the year 1 (proleptic Gregorian), read with bounds checks.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cc {

struct ClaimTimeRead {
  enum class Kind { None, Time, Unreadable };
  Kind kind = Kind::None;
  std::chrono::system_clock::time_point time;
};

std::string ClaimTimeToTicks(std::chrono::system_clock::time_point time);
// "0" (and an empty text) is no claim; anything but a whole number of ticks the clock can
// represent is unreadable.
[[nodiscard]] ClaimTimeRead ClaimTimeFromTicks(std::string_view text);

}  // namespace cc
