// A stored last daily-reward claim time: any text reads as a time, no claim or unreadable, never
// a crash, and a time that reads writes back as ticks that read as the same time.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rewards/claim_time_ticks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const cc::ClaimTimeRead read = cc::ClaimTimeFromTicks(text);
  if (read.kind != cc::ClaimTimeRead::Kind::Time) return 0;
  const cc::ClaimTimeRead again = cc::ClaimTimeFromTicks(cc::ClaimTimeToTicks(read.time));
  if (again.kind != cc::ClaimTimeRead::Kind::Time || again.time != read.time) std::abort();
  return 0;
}
