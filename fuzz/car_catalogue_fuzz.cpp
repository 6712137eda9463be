// The car catalogue file never crashes the loader, whatever it holds.
#include <cstdint>
#include <string_view>

#include "platform/vehicle/car_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)cc::CarCatalogue::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
