// "{0}"-style composite formatting of the game's messages and localised texts.
#include <cstddef>

#include "platform/base/text.h"

namespace cc {
namespace {

// A seventh digit ends the index early, and the placeholder is then kept as text.
constexpr int kMaxIndexDigits = 6;
// Up to four width digits are read, so {0,9999} is accepted but pads to 1000 only.
constexpr int kMaxWidth = 1000;

std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
  // as one when padding.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatArg::ToText(std::string_view numberFormat) const {
  switch (kind_) {
    case Kind::kSigned:
      return FormatInt64(signed_, numberFormat);
    case Kind::kUnsigned:
      return FormatUInt64(unsigned_, numberFormat);
    case Kind::kFloat:
      // Narrowed back to float so the text comes from the float value: 0.1f held as a double is
      // 0.10000000149..., not 0.1.
      return numberFormat.empty() ? ToInvariantString(static_cast<float>(double_)) : FormatNumber(double_, numberFormat);
    case Kind::kDouble:
      return numberFormat.empty() ? ToInvariantString(double_) : FormatNumber(double_, numberFormat);
    case Kind::kText:
      break;
  }
  return text_;
}

std::string FormatIndexedArgs(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size());
  const std::size_t n = pattern.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = pattern[i];
    if (c == '}') {
      out += '}';
      // A doubled brace gives one '}', and a lone one is kept as it is.
      i += (i + 1 < n && pattern[i + 1] == '}') ? 2 : 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // {index[,width][:format]}
    std::size_t j = i + 1;
    std::size_t index = 0;
    int indexDigits = 0;
    while (j < n && IsDigit(pattern[j]) && indexDigits < kMaxIndexDigits) {
      index = index * 10 + static_cast<std::size_t>(pattern[j++] - '0');
      ++indexDigits;
    }
    bool ok = indexDigits > 0;
    while (ok && j < n && pattern[j] == ' ') ++j;
    int width = 0;
    bool leftAlign = false;
    if (ok && j < n && pattern[j] == ',') {
      ++j;
      while (j < n && pattern[j] == ' ') ++j;
      if (j < n && pattern[j] == '-') {
        leftAlign = true;
        ++j;
      }
      int widthDigits = 0;
      while (j < n && IsDigit(pattern[j]) && widthDigits < 4) {
        width = width * 10 + (pattern[j++] - '0');
        ++widthDigits;
      }
      ok = widthDigits > 0;
      while (ok && j < n && pattern[j] == ' ') ++j;
    }
    std::string_view format;
    if (ok && j < n && pattern[j] == ':') {
      const std::size_t start = ++j;
      while (j < n && pattern[j] != '}' && pattern[j] != '{') ++j;
      format = pattern.substr(start, j - start);
    }
    ok = ok && j < n && pattern[j] == '}';
    // Only the brace is consumed and scanning resumes right after it, so a later placeholder still
    // works: "{a {0}}" with the argument x becomes "{a x}".
    if (!ok) {  // not a placeholder: the brace is text
      out += '{';
      ++i;
      continue;
    }
    // An index without an argument leaves the placeholder visible: "{3}" with two arguments stays
    // "{3}".
    if (index >= args.size()) {
      out.append(pattern.substr(i, j + 1 - i));
    } else {
      const std::string text = args[index].ToText(format);
      const std::size_t length = CodePoints(text);
      // The comparison comes before the subtraction because the sizes are unsigned and a text
      // longer than the width would wrap to a huge pad. With "42", {0,5} puts three spaces before
      // it and {0,-5} puts them after it; a longer text is never cut.
      const std::size_t pad =
          static_cast<std::size_t>(std::min(width, kMaxWidth)) > length ? std::min(width, kMaxWidth) - length : 0;
      if (!leftAlign) out.append(pad, ' ');
      out += text;
      if (leftAlign) out.append(pad, ' ');
    }
    i = j + 1;
  }
  return out;
}

}  // namespace cc
