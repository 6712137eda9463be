#pragma once
// The scrambled form of the save record: the UTF-8 bytes of its JSON text XOR-ed byte by byte
// with the scrambling key (repeated over the length of the text), written as standard Base64.

#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace cc {

class SaveScrambler {
 public:
  // XOR is its own inverse; an empty key leaves the bytes as they are.
  static std::string Xor(std::string_view bytes, std::string_view key);

  // Takes the text by value: a save hands over the text it just wrote, which is scrambled in place.
  static std::string Encrypt(std::string json, std::string_view key);
  // Fails when the text is not standard Base64.
  static Result<std::string> Decrypt(std::string_view stored, std::string_view key);
};

}  // namespace cc
