#include "progress/save_scrambler.h"

#include "platform/base/base64.h"

namespace cc {

std::string SaveScrambler::Xor(std::string_view bytes, std::string_view key) {
  std::string out(bytes);
  if (key.empty()) return out;
  // Byte i takes key byte i modulo the key length; a running index spares the division.
  for (std::size_t i = 0, k = 0; i < out.size(); ++i, k = k + 1 == key.size() ? 0 : k + 1)
    out[i] = static_cast<char>(out[i] ^ key[k]);
  return out;
}

std::string SaveScrambler::Encrypt(std::string_view json, std::string_view key) {
  return Base64Encode(Xor(json, key));
}

Result<std::string> SaveScrambler::Decrypt(std::string_view stored, std::string_view key) {
  auto bytes = Base64Decode(stored);
  if (!bytes) return Result<std::string>::Fail("the stored save is not Base64: " + bytes.error());
  return Result<std::string>::Ok(Xor(bytes.value(), key));
}

}  // namespace cc
