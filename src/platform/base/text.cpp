// Case mapping and white space by Unicode rules, through ICU.
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <climits>

#include "platform/base/text.h"

namespace cc {

std::string ToUpper(std::string_view utf8) {
  // ICU counts in int32_t, so a longer text is cut at INT32_MAX bytes instead of overflowing the
  // length.
  const auto length = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), length));
  // The root locale keeps the result independent of the device language: "i" gives "I" even under
  // Turkish settings. The mapping can change the length ("ß" becomes "SS"), hence a new string.
  text.toUpper(icu::Locale::getRoot());
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string Trim(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    // U8_NEXT yields a negative c for malformed bytes; they count as text, so trimming stops there
    // and they stay in the result.
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    // Stepping back is bounded by begin; for an all-blank text begin already equals length, so
    // this loop never runs and the result is empty.
    U8_PREV(bytes, begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return std::string(utf8.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

bool IsNullOrWhiteSpace(std::string_view utf8) { return Trim(utf8).empty(); }

bool ContainsCyrillic(std::string_view utf8) {
  // The block's letters are the two-byte sequences led by 0xD0 to 0xD3.
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // "т" is 0xD1 0x82: the lead is in range and 0x82 & 0xC0 is 0x80, a continuation byte.
    if (lead >= 0xD0 && lead <= 0xD3 && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) return true;
  }
  return false;
}

}  // namespace cc
