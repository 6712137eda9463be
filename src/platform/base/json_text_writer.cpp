/*
 * Appends JSON to one growing text and places the commas and colons itself. Values, keys and
 * opening brackets first pass through BeforeValue, which relies on a stack with one flag per open
 * container and on a flag left by the last key. Callers pair their begins and ends and give one
 * value after a key. Texts are copied in runs with escapes between them, and malformed UTF-8 goes
 * to the JSON library.
 */
#include "platform/base/json_text_writer.h"

#include <charconv>

#include "platform/base/json.h"

namespace cc {
namespace {

// The length of the well-formed UTF-8 sequence starting at `at`, or 0 (overlong forms, surrogates
// and code points above U+10FFFF are not well formed).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A lower second byte would be an overlong form: E0 80 80 would spell U+0000 in three bytes.
    if (lead == 0xE0) low = 0xA0;
    // ED A0 and above would encode the surrogates, from U+D800.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 90 would start at U+110000, past the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; testing this first keeps the reads
  // below in range.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

void JsonTextWriter::Open(char bracket) {
  // Must come before the push, so that the comma and the flag belong to the enclosing container.
  BeforeValue();
  out_ += bracket;
  hasMembers_.push_back(false);
}

void JsonTextWriter::Close(char bracket) {
  out_ += bracket;
  if (!hasMembers_.empty()) hasMembers_.pop_back();
}

// For {"a":1,"b":2}, the key a finds no earlier member and writes no comma, 1 only clears
// afterKey_, and the key b adds the comma. At the top level the stack is empty and nothing is
// written.
void JsonTextWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasMembers_.empty()) return;
  if (hasMembers_.back()) out_ += ',';
  hasMembers_.back() = true;
}

void JsonTextWriter::Key(std::string_view name) {
  BeforeValue();
  AppendString(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonTextWriter::Value(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonTextWriter::Value(std::int64_t value) {
  BeforeValue();
  // The longest value, -9223372036854775808, takes 20 characters, and to_chars adds no terminator.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}

void JsonTextWriter::Value(std::string_view text) {
  BeforeValue();
  AppendString(text);
}

void JsonTextWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonTextWriter::AppendString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Lets broken UTF-8 found midway undo the opening quote and all that followed, since the library
  // then writes the whole text with its own quotes.
  const std::size_t start = out_.size();
  out_ += '"';
  for (std::size_t i = 0; i < text.size();) {
    // A run of characters that stand for themselves goes in at once.
    std::size_t plain = i;
    while (plain < text.size()) {
      const auto p = static_cast<unsigned char>(text[plain]);
      if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
      ++plain;
    }
    if (plain > i) {
      out_.append(text.data() + i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        // Broken UTF-8: the JSON library's replacement rules decide, as for any other value.
        out_.resize(start);
        out_ += ToCompactJson(Json(std::string(text)));
        return;
      }
      out_.append(text.data() + i, length);
      i += length;
      continue;
    }
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        } else {
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

}  // namespace cc
