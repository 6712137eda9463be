// A car's stored (or received) customisation record never crashes the reader.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/vehicle/vehicle_customization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = cc::CustomizationLoadout::FromJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.ok() && !cc::CustomizationLoadout::FromJsonText(read.value().ToJsonText()).ok()) std::abort();
  return 0;
}
