#pragma once
// Texts and numbers as the game shows them: locale-aware number formats, upper-casing of any
// script, Unicode-aware trimming and "{0}"-style composite formatting. Every function takes and
// gives UTF-8; invalid UTF-8 never crashes (it reads as U+FFFD where a character is needed).

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace cc {

// The locale whose digit-group and decimal separators the number formats use, an ICU locale id
// such as "en_US", "ru_RU" or "de_DE". Until set, it comes from the environment.
void SetNumberLocale(std::string_view icuLocaleId);
std::string CurrentNumberLocale();
// The first of LC_ALL, LC_NUMERIC and LANG that is set, without its ".UTF-8" or "@..." part;
// "C", "POSIX" or nothing at all give "en_US".
std::string NumberLocaleFromEnvironment();

// Number formats of the game:
//   "N<k>"/"n<k>"  digits grouped in thousands, k decimals ("N" alone: 2)
//   "F<k>"/"f<k>"  no grouping, k decimals ("F" alone: 2)
//   "D<k>"/"d<k>"  whole number, zero-padded to k digits, "-" before negatives
// Halfway values round to the even neighbour. Any other format gives the plain shortest form of
// the value with the locale's decimal separator.
std::string FormatNumber(double value, std::string_view format);
std::string FormatInt64(std::int64_t value, std::string_view format);  // exact over the full range
std::string FormatUInt64(std::uint64_t value, std::string_view format);
template <std::integral Int>
  requires(!std::same_as<Int, bool>)
std::string FormatNumber(Int value, std::string_view format) {
  if constexpr (std::is_unsigned_v<Int>) {
    return FormatUInt64(value, format);
  } else {
    return FormatInt64(value, format);
  }
}

// The shortest text that reads back as the same value, with "." as decimal separator and the
// exponent form ("1E+15", "1E-05") for very large and very small magnitudes; "NaN", "∞", "-∞".
std::string ToInvariantString(double value);
std::string ToInvariantString(float value);

// Upper case by the root locale's rules, for every script ("сток" -> "СТОК").
std::string ToUpper(std::string_view utf8);
// Strips Unicode white space (spaces, tabs, line breaks, U+00A0, U+3000, ...) at both ends.
std::string Trim(std::string_view utf8);
bool IsNullOrWhiteSpace(std::string_view utf8);
// Whether the text holds a letter of the Cyrillic block (U+0400 to U+04FF).
bool ContainsCyrillic(std::string_view utf8);

// One argument of FormatIndexed in the form it is written: integers in decimal, floating-point in
// the shortest round-trip form, texts as they are, booleans "True"/"False".
class FormatArg {
 public:
  template <std::integral Int>
    requires(!std::same_as<Int, bool> && !std::same_as<Int, char>)
  FormatArg(Int value) {  // NOLINT: implicit by design
    if constexpr (std::is_unsigned_v<Int>) {
      kind_ = Kind::kUnsigned;
      unsigned_ = value;
    } else {
      kind_ = Kind::kSigned;
      signed_ = value;
    }
  }
  FormatArg(bool value) : kind_(Kind::kText), text_(value ? "True" : "False") {}
  FormatArg(char value) : kind_(Kind::kText), text_(1, value) {}
  FormatArg(float value) : kind_(Kind::kFloat), double_(value) {}
  FormatArg(double value) : kind_(Kind::kDouble), double_(value) {}
  FormatArg(const char* text) : kind_(Kind::kText), text_(text ? text : "") {}
  FormatArg(std::string_view text) : kind_(Kind::kText), text_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::kText), text_(text) {}

  // The argument's text; a number format after the colon ("{0:N0}") applies to numbers only.
  std::string ToText(std::string_view numberFormat = {}) const;

 private:
  enum class Kind { kSigned, kUnsigned, kFloat, kDouble, kText };
  Kind kind_;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double double_ = 0;
  std::string text_;
};

// Composite formatting: "{0}", "{1}", ... become the arguments' texts; "{0:N0}" applies a number
// format and "{0,6}" / "{0,-6}" pads to a width (right / left aligned). "{{" and "}}" are braces.
// A placeholder without an argument, or one that does not parse, stays as written.
std::string FormatIndexedArgs(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string FormatIndexed(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatIndexedArgs(pattern, list);
}

}  // namespace cc
