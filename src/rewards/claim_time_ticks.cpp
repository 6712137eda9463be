/*
 * Writes a claim time as a decimal count of 100-nanosecond ticks from the year 1 and reads it
 * back. Empty text or "0" gives a default result, kept apart from text that is Unreadable.
 */
#include "rewards/claim_time_ticks.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace cc {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// Ticks from the year 1 to the Unix epoch.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;

}  // namespace

std::string ClaimTimeToTicks(std::chrono::system_clock::time_point time) {
  // Rounds down before 1970 as well. One second after the epoch gives 621355968010000000.
  const auto sinceEpoch = std::chrono::floor<Ticks>(time.time_since_epoch());
  return std::to_string(sinceEpoch.count() + kEpochTicks);
}

ClaimTimeRead ClaimTimeFromTicks(std::string_view text) {
  if (text.empty() || text == "0") return {};
  std::int64_t ticks = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The number must fill the whole text, so "12x" is refused.
  if (error != std::errc() || end != text.data() + text.size() || ticks <= 0) return {ClaimTimeRead::Kind::Unreadable, {}};
  // The clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
  using Clock = std::chrono::system_clock;
  // Half the clock's range, about 146 years either side of 1970 at nanoseconds, keeps the
  // conversion below from overflowing.
  const auto limit = std::chrono::duration_cast<Ticks>(Clock::duration::max()).count() / 2;
  const std::int64_t sinceEpoch = ticks - kEpochTicks;
  if (sinceEpoch > limit || sinceEpoch < -limit) return {ClaimTimeRead::Kind::Unreadable, {}};
  return {ClaimTimeRead::Kind::Time, Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(sinceEpoch)))};
}

}  // namespace cc
