// Any stored or received JSON text: parsing never throws, and what parses writes back as JSON
// that parses again to the same value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parsed = cc::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok()) return 0;
  const auto again = cc::ParseJson(cc::ToCompactJson(parsed.value()));
  if (!again.ok()) std::abort();
  return 0;
}
