// Locale-aware number formats through ICU, and the shortest invariant text of a float or double.
#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>
#include <unicode/numsys.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/base/math.h"
#include "platform/base/text.h"

namespace cc {
namespace {

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;
using icu::number::Precision;

// A parsed format string. It also identifies a cached formatter, so anything added that affects
// the output must go into Key() too.
struct NumberPattern {
  char kind = 'G';  // 'N', 'F', 'D', or 'G' for the plain form
  int digits = 0;

  std::string Key() const {
    std::string key(1, kind);
    key += std::to_string(digits);
    return key;
  }
};

// Anything unrecognised returns the untouched 'G' default rather than an error. "n0" gives N with
// 0 digits, "F" gives F with 2, and "N1x" falls back to 'G'.
NumberPattern ParseFormat(std::string_view format) {
  NumberPattern pattern;
  // The length limit of one letter plus two digits also bounds the digit count at 99, so the sum
  // below cannot overflow.
  if (format.empty() || format.size() > 3) return pattern;
  const char letter = static_cast<char>(format[0] & ~0x20);  // upper case for ASCII letters
  if (letter != 'N' && letter != 'F' && letter != 'D') return pattern;
  int digits = letter == 'D' ? 0 : 2;
  if (format.size() > 1) {
    digits = 0;
    for (char c : format.substr(1)) {
      // pattern is filled in only after the loop, so leaving here still returns the plain form.
      if (c < '0' || c > '9') return pattern;
      digits = digits * 10 + (c - '0');
    }
  }
  pattern.kind = letter;
  pattern.digits = digits;
  return pattern;
}

icu::Locale MakeLocale(const std::string& id) {
  icu::Locale locale;
  // A hyphen marks a language tag such as "de-DE", which needs its own parser; "de_DE" goes
  // straight to the ICU constructor.
  if (id.find('-') != std::string::npos) {
    UErrorCode status = U_ZERO_ERROR;
    locale = icu::Locale::forLanguageTag(id, status);
    if (U_FAILURE(status)) locale = icu::Locale("en_US");
  } else {
    locale = icu::Locale(id.c_str());
  }
  return locale.isBogus() ? icu::Locale("en_US") : locale;
}

// The number locale of the run and the formatters made for it so far.
class NumberLocale {
 public:
  static NumberLocale& Get() {
    // A function-local static is built on first use, and the language makes that initialisation
    // thread-safe.
    static NumberLocale instance;
    return instance;
  }

  void Set(std::string id) {
    std::lock_guard lock(mutex_);
    SetLocked(std::move(id));
  }

  std::string Id() {
    std::lock_guard lock(mutex_);
    EnsureLocked();
    return id_;
  }

  // Finds or builds the formatter for the pattern and lets formatCall feed it the number. The lock
  // stays held throughout because Set() clears the map that the formatter lives in. formatCall
  // must therefore not call back into this class: the mutex is not recursive.
  std::string Format(const NumberPattern& pattern, const auto& formatCall) {
    std::lock_guard lock(mutex_);
    EnsureLocked();
    auto it = formatters_.find(pattern.Key());
    if (it == formatters_.end()) it = formatters_.emplace(pattern.Key(), Make(pattern)).first;
    UErrorCode status = U_ZERO_ERROR;
    auto formatted = formatCall(it->second, status);
    std::string out;
    icu::UnicodeString text = formatted.toString(status);
    // The status has gathered errors from both formatting and conversion; a failure of either
    // gives an empty text.
    if (U_FAILURE(status)) return "";
    text.toUTF8String(out);
    return out;
  }

  std::string DecimalSeparator() {
    std::lock_guard lock(mutex_);
    EnsureLocked();
    // Looked up once per locale and kept until SetLocked drops it. If ICU cannot supply the
    // symbols, "." is used.
    if (!decimalSeparator_) {
      UErrorCode status = U_ZERO_ERROR;
      icu::DecimalFormatSymbols symbols(locale_, status);
      std::string separator = ".";
      if (U_SUCCESS(status)) {
        separator.clear();
        symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
      }
      decimalSeparator_ = separator;
    }
    return *decimalSeparator_;
  }

 private:
  // Callers must hold mutex_. An empty id_ means no locale has been chosen yet, which defers
  // reading the environment to first use.
  void EnsureLocked() {
    if (id_.empty()) SetLocked(NumberLocaleFromEnvironment());
  }

  // Callers must hold mutex_. The id is kept as given even when MakeLocale falls back to "en_US",
  // so Id() can differ from the locale in effect.
  void SetLocked(std::string id) {
    if (id.empty()) id = "en_US";
    id_ = std::move(id);
    locale_ = MakeLocale(id_);
    // Cached formatters and the separator belong to the previous locale and would otherwise go on
    // being used.
    formatters_.clear();
    decimalSeparator_.reset();
  }

  LocalizedNumberFormatter Make(const NumberPattern& pattern) const {
    // adoptSymbols takes ownership of the numbering system, so nothing is deleted here.
    UErrorCode status = U_ZERO_ERROR;
    // Western digits whatever the locale's native digits, as the game's texts expect.
    auto formatter = NumberFormatter::withLocale(locale_)
                         .adoptSymbols(icu::NumberingSystem::createInstanceByName("latn", status))
                         .roundingMode(UNUM_ROUND_HALFEVEN);
    switch (pattern.kind) {
      case 'N':
        // ON_ALIGNED groups four-digit numbers too, even in locales whose own rule leaves them
        // ungrouped.
        return formatter.grouping(UNUM_GROUPING_ON_ALIGNED).precision(Precision::fixedFraction(pattern.digits));
      case 'F':
        return formatter.grouping(UNUM_GROUPING_OFF).precision(Precision::fixedFraction(pattern.digits));
      default:  // 'D'
        // At least one digit is required so that zero prints as "0"; with D3, 7 becomes "007".
        return formatter.grouping(UNUM_GROUPING_OFF)
            .precision(Precision::integer())
            .integerWidth(icu::number::IntegerWidth::zeroFillTo(pattern.digits > 0 ? pattern.digits : 1));
    }
  }

  std::mutex mutex_;
  std::string id_;
  icu::Locale locale_;
  std::map<std::string, LocalizedNumberFormatter> formatters_;
  std::optional<std::string> decimalSeparator_;
};

// Replaces only the first dot, the one separator the invariant text can hold. "12.5" becomes
// "12,5" for de_DE, while "NaN" and whole numbers pass unchanged. Takes the locale lock itself, so
// it must not be called with that lock held.
std::string WithLocaleSeparator(std::string text) {
  const auto dot = text.find('.');
  if (dot != std::string::npos) text.replace(dot, 1, NumberLocale::Get().DecimalSeparator());
  return text;
}

// Shortest digits and decimal exponent of a finite value, laid out like .NET's default ToString().
template <class Float>
std::string Shortest(Float value, int fixedBelowExponent) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  char buffer[64];
  // Without a precision argument, to_chars writes the fewest digits that read back as the same
  // value.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));  // "-1.25e+01"
  const auto e = text.find('e');
  std::string digits;
  bool negative = false;
  for (char c : text.substr(0, e)) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  int exponent = 0;
  // from_chars accepts a minus sign but not a plus, so a plus is skipped along with the 'e'.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

  const std::string_view d = digits;
  std::string out = negative ? "-" : "";
  // Plain layout. 12.5 has digits "125" and exponent 1, so two digits go before the dot; 1500 has
  // "15" and exponent 3, so two zeros are appended; 0.00125 has exponent -3, so two zeros follow
  // "0.".
  if (exponent > -5 && exponent < fixedBelowExponent) {
    if (exponent >= 0) {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (d.size() <= whole) {
        out.append(d).append(whole - d.size(), '0');
      } else {
        out.append(d.substr(0, whole)).append(1, '.').append(d.substr(whole));
      }
    } else {
      out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(d);
    }
    return out;
  }
  out.append(d.substr(0, 1));
  if (d.size() > 1) out.append(1, '.').append(d.substr(1));
  out += exponent < 0 ? "E-" : "E+";
  const std::string power = std::to_string(std::abs(exponent));
  // The exponent has at least two digits: 1.5e-7 becomes "1.5E-07".
  if (power.size() < 2) out += '0';
  out += power;
  return out;
}

}  // namespace

void SetNumberLocale(std::string_view icuLocaleId) { NumberLocale::Get().Set(std::string(icuLocaleId)); }

std::string CurrentNumberLocale() { return NumberLocale::Get().Id(); }

std::string NumberLocaleFromEnvironment() {
  std::string id;
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      id = value;
      break;
    }
  }
  // The suffix goes before the comparison, so "C.UTF-8" also ends up as "en_US".
  id = id.substr(0, id.find_first_of(".@"));
  if (id.empty() || id == "C" || id == "POSIX") return "en_US";
  return id;
}

std::string FormatNumber(double value, std::string_view format) {
  const NumberPattern pattern = ParseFormat(format);
  if (pattern.kind == 'G') return WithLocaleSeparator(ToInvariantString(value));
  // NaN and the infinities skip the rounding and reach the formatter as they are.
  if (pattern.kind == 'D' && std::isfinite(value)) value = RoundHalfToEven(value);
  return NumberLocale::Get().Format(
      pattern, [value](const LocalizedNumberFormatter& f, UErrorCode& status) { return f.formatDouble(value, status); });
}

std::string FormatInt64(std::int64_t value, std::string_view format) {
  const NumberPattern pattern = ParseFormat(format);
  if (pattern.kind == 'G') return std::to_string(value);
  return NumberLocale::Get().Format(
      pattern, [value](const LocalizedNumberFormatter& f, UErrorCode& status) { return f.formatInt(value, status); });
}

std::string FormatUInt64(std::uint64_t value, std::string_view format) {
  const NumberPattern pattern = ParseFormat(format);
  // ICU's formatInt takes a signed 64-bit value, so the number is handed over as decimal text to
  // keep the upper half of the range exact.
  const std::string decimal = std::to_string(value);
  if (pattern.kind == 'G') return decimal;
  return NumberLocale::Get().Format(pattern, [&decimal](const LocalizedNumberFormatter& f, UErrorCode& status) {
    return f.formatDecimal(icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())), status);
  });
}

// Limits for the plain layout: a double switches to exponent form from 1E+15, a float from 1E+07.
std::string ToInvariantString(double value) { return Shortest(value, 15); }
std::string ToInvariantString(float value) { return Shortest(value, 7); }

}  // namespace cc
