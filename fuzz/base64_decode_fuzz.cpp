// Base64 text from the store: decoding either fails cleanly or round-trips exactly.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/base/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = cc::Base64Decode(text);
  if (decoded.ok() && cc::Base64Encode(std::string_view(decoded.value())) != text) std::abort();
  return 0;
}
