// A plate loadout received from another player never crashes the reader, and what it reads
// writes back to text it reads again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plates/plate_loadout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = cc::PlateLoadout::FromJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.ok() && !cc::PlateLoadout::FromJsonText(read.value().ToJsonText()).ok()) std::abort();
  return 0;
}
