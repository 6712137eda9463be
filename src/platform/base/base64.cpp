/*
 * Converts bytes to Base64 text and back, passing three bytes or four characters at a time through
 * a 24-bit number. The encoder indexes the alphabet and the decoder uses a table inverted from it
 * at compile time, so the two directions cannot disagree. Decoding gives up at the first fault and
 * returns an error in place of the bytes gathered so far.
 */
#include "platform/base/base64.h"

#include <array>

namespace cc {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  // Stops at 64 to leave out the string's terminator; '=' also keeps -1, so the decoder handles it
  // separately.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* at = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3, at += 4) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    at[0] = kAlphabet[(n >> 18) & 63];
    at[1] = kAlphabet[(n >> 12) & 63];
    at[2] = kAlphabet[(n >> 6) & 63];
    at[3] = kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {  // the padding '=' are already in place
    // Absent bytes count as zero bits: the single byte 0x4D makes n 0x4D0000, written as "TQ==".
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
    at[0] = kAlphabet[(n >> 18) & 63];
    at[1] = kAlphabet[(n >> 12) & 63];
    if (rest == 2) at[2] = kAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::string> Base64Decode(std::string_view text) {
  using R = Result<std::string>;
  if (text.size() % 4 != 0) return R::Fail("Base64 text length is not a multiple of 4");
  std::size_t padding = 0;
  // A non-empty text has at least 4 characters here, so size() - 2 is in range.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t used = last ? 4 - padding : 4;  // characters carrying data in this group
    std::uint32_t n = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (k >= used) {
        if (c != '=') return R::Fail("Base64 padding is misplaced");
        // Keeps the data bits in their usual places, so the byte shifts below also fit a padded
        // group.
        n <<= 6;
        continue;
      }
      const std::int8_t value = kDecode[static_cast<unsigned char>(c)];
      if (value < 0) {
        return R::Fail(c == '=' ? "Base64 padding is misplaced"
                                : "Base64 text holds a character outside the alphabet at " + std::to_string(i + k));
      }
      n = (n << 6) | static_cast<std::uint32_t>(value);
    }
    out += static_cast<char>((n >> 16) & 0xFF);
    if (used >= 3) out += static_cast<char>((n >> 8) & 0xFF);
    if (used == 4) out += static_cast<char>(n & 0xFF);
    // Two characters carry 12 bits but only one byte, so 4 bits are left over. "TR==" gives n =
    // 0x4D1000, whose low 16 bits are not zero, and is refused; "TQ==" passes.
    if ((used == 2 && (n & 0xFFFF) != 0) || (used == 3 && (n & 0xFF) != 0)) {
      return R::Fail("Base64 text has non-zero bits before its padding");
    }
  }
  return R::Ok(std::move(out));
}

}  // namespace cc
