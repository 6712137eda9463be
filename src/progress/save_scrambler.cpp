#include "progress/save_scrambler.h"

#include <algorithm>

#include "platform/base/base64.h"

namespace cc {
namespace {

// Byte i takes key byte i modulo the key length: the text is taken one key length at a time, so
// the inner loop has no division and no wrap-around test.
void XorInPlace(std::string& bytes, std::string_view key) {
  if (key.empty()) return;
  for (std::size_t start = 0; start < bytes.size(); start += key.size()) {
    const std::size_t length = std::min(key.size(), bytes.size() - start);
    char* chunk = bytes.data() + start;
    for (std::size_t k = 0; k < length; ++k) chunk[k] = static_cast<char>(chunk[k] ^ key[k]);
  }
}

}  // namespace

std::string SaveScrambler::Xor(std::string_view bytes, std::string_view key) {
  std::string out(bytes);
  XorInPlace(out, key);
  return out;
}

std::string SaveScrambler::Encrypt(std::string json, std::string_view key) {
  XorInPlace(json, key);  // the record's own text, scrambled where it lies
  return Base64Encode(json);
}

Result<std::string> SaveScrambler::Decrypt(std::string_view stored, std::string_view key) {
  auto bytes = Base64Decode(stored);
  if (!bytes) return Result<std::string>::Fail("the stored save is not Base64: " + bytes.error());
  std::string text = std::move(bytes).value();
  XorInPlace(text, key);
  return Result<std::string>::Ok(std::move(text));
}

}  // namespace cc
