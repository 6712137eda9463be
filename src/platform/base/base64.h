#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), as the save record is stored.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace cc {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Strict: the length must be a multiple of 4, only the standard alphabet, "=" only as the last one
// or two characters, no white space, and the unused bits before the padding must be zero (so that
// every byte string has exactly one accepted text). Anything else is an error.
Result<std::string> Base64Decode(std::string_view text);

}  // namespace cc
