/*
 * Checks how numbers and texts are prepared for display: formats that follow the current number
 * locale, a fixed form that ignores it, and upper-casing, trimming and placeholder filling. The
 * number locale is shared state, so the tests that format by locale use a fixture which resets it.
 * FormatIndexed ties the parts together, since a placeholder can carry one of the number formats.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace cc {
namespace {

// A string and not a character, because U+00A0 takes two bytes in UTF-8.
constexpr const char* kNbsp = "\u00A0";

// Sets the locale before and after each test, so a test that ends on Russian or German rules can't
// change the results of a later one.
class NumberLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { SetNumberLocale("en_US"); }
  void TearDown() override { SetNumberLocale("en_US"); }
};

struct NumberCase {
  const char* locale;
  double value;
  const char* format;
  std::string expected;
};

TEST_F(NumberLocaleTest, FormatsDoublesInTheGameFormatsPerLocale) {
  const std::string ru = kNbsp;
  // Some rules are easy to miss. D2 pads the digits without counting the sign, so -5 gives "-05",
  // and it rounds first, so 2.5 gives "02". Halves go to the even digit, which turns 0.125 into
  // "0.12". Formats that are unknown or malformed fall back to the plain form instead of failing.
  const NumberCase cases[] = {
      {"en_US", 1500000, "N0", "1,500,000"},
      {"ru_RU", 1500000, "N0", "1" + ru + "500" + ru + "000"},  // ICU 72: no-break space
      {"de_DE", 1500000, "N0", "1.500.000"},
      {"en_US", -1500000, "N0", "-1,500,000"},
      {"ru_RU", -1234.5, "N1", "-1" + ru + "234,5"},
      {"en_US", 999, "N0", "999"},
      {"en_US", 1000, "N0", "1,000"},  // grouped from the first thousand
      {"ru_RU", 1000, "n0", "1" + ru + "000"},
      {"en_US", 1.5, "n1", "1.5"},
      {"de_DE", 1.5, "n1", "1,5"},
      {"ru_RU", 1.5, "n1", "1,5"},
      {"en_US", 2.5, "F0", "2"},  // half to even
      {"en_US", 3.5, "F0", "4"},
      {"en_US", -2.5, "F0", "-2"},
      {"en_US", 0.125, "F2", "0.12"},
      {"en_US", 12345.678, "F1", "12345.7"},  // no grouping
      {"de_DE", 12345.678, "F2", "12345,68"},
      {"en_US", 1234.5, "N", "1,234.50"},  // default of two decimals
      {"en_US", 5, "D2", "05"},
      {"en_US", 123, "D2", "123"},
      {"en_US", -5, "D2", "-05"},
      {"en_US", 2.5, "D2", "02"},
      {"en_US", 12.5, "", "12.5"},  // no format: plain shortest form
      {"de_DE", 12.5, "G", "12,5"},
      {"en_US", 12.5, "X9", "12.5"},    // unknown: plain form
      {"en_US", 12.5, "N1000", "12.5"},  //
      {"en_US", 12.5, "Nx", "12.5"},     //
  };
  for (const auto& c : cases) {
    SetNumberLocale(c.locale);
    EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.locale << " " << c.value << " " << c.format;
  }
}

TEST_F(NumberLocaleTest, FormatsWholeNumbersExactlyOverTheFullRange) {
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(FormatNumber(kMax, "N0"), "9,223,372,036,854,775,807");
  EXPECT_EQ(FormatNumber(kMin, "N0"), "-9,223,372,036,854,775,808");
  // Shows that whole numbers don't pass through double, where this value would be rounded up to
  // 9223372036854775808.
  EXPECT_EQ(FormatNumber(kMax - 1, "F0"), "9223372036854775806");
  // The smallest value has no positive counterpart in 64 bits, so simply negating it before
  // writing the digits would overflow.
  EXPECT_EQ(FormatNumber(kMin, "D2"), "-9223372036854775808");
  EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
  EXPECT_EQ(FormatNumber(std::int64_t{65000000}, "N0"), "65,000,000");
  EXPECT_EQ(FormatNumber(1500000, "N1"), "1,500,000.0");
  EXPECT_EQ(FormatNumber(7, "D2"), "07");
  EXPECT_EQ(FormatNumber(-7, "d3"), "-007");
  EXPECT_EQ(FormatNumber(kMin, "?"), "-9223372036854775808");
  SetNumberLocale("de_DE");
  EXPECT_EQ(FormatNumber(kMin, "N0"), "-9.223.372.036.854.775.808");
  SetNumberLocale("ru_RU");
  EXPECT_EQ(FormatNumber(std::int64_t{-1200000}, "N0"), "-1\u00A0200\u00A0000");
}

TEST_F(NumberLocaleTest, OddValuesAndLocalesDoNotBreakFormatting) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "N0"), "NaN");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "F2"), "∞");
  // 1e300 has 301 digits before the point, far more than a small fixed buffer for ordinary numbers
  // would hold.
  EXPECT_EQ(FormatNumber(1e300, "D2").size(), 301u);
  SetNumberLocale("ar_EG");  // western digits all the same
  // Looks for the digits only, as the separators around them depend on the locale data.
  EXPECT_NE(FormatNumber(1500000, "N0").find("500"), std::string::npos);
  SetNumberLocale("no such locale!");
  // The name is kept just as it was given, even when no such locale exists; only the formatting
  // falls back.
  EXPECT_EQ(CurrentNumberLocale(), "no such locale!");
  EXPECT_EQ(FormatNumber(1500000, "N0"), "1,500,000");  // ICU falls back to the root locale
  SetNumberLocale("ru-RU");  // language tags work too
  EXPECT_EQ(FormatNumber(1.5, "n1"), "1,5");
}

// The first variable that is set and not empty decides. Suffixes such as ".UTF-8" and "@euro" are
// cut off, and C, POSIX or nothing at all lead to en_US.
TEST(NumberLocaleFromEnvironmentTest, TakesLcAllThenLcNumericThenLang) {
  const auto get = [](const char* name) -> std::string {
    const char* value = std::getenv(name);
    // The odd marker stands for "not set", so that a variable that was set but empty can be
    // restored as such.
    return value ? value : "\x01";
  };
  // The values are copied into strings, because later setenv calls may invalidate the pointers
  // that getenv returned.
  const std::string saved[] = {get("LC_ALL"), get("LC_NUMERIC"), get("LANG")};
  const auto set = [](const char* all, const char* numeric, const char* lang) {
    const char* names[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    const char* values[] = {all, numeric, lang};
    // A null argument removes the variable, which is a different case from setting it to an empty
    // text.
    for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
  };
  set("ru_RU.UTF-8", "de_DE", "en_GB");
  EXPECT_EQ(NumberLocaleFromEnvironment(), "ru_RU");
  set(nullptr, "de_DE@euro", "en_GB");
  EXPECT_EQ(NumberLocaleFromEnvironment(), "de_DE");
  set("", nullptr, "uz_UZ.UTF-8");
  EXPECT_EQ(NumberLocaleFromEnvironment(), "uz_UZ");
  set(nullptr, nullptr, "C.UTF-8");
  EXPECT_EQ(NumberLocaleFromEnvironment(), "en_US");
  set(nullptr, "POSIX", nullptr);
  EXPECT_EQ(NumberLocaleFromEnvironment(), "en_US");
  set(nullptr, nullptr, nullptr);
  EXPECT_EQ(NumberLocaleFromEnvironment(), "en_US");
  set(saved[0] == "\x01" ? nullptr : saved[0].c_str(), saved[1] == "\x01" ? nullptr : saved[1].c_str(),
      saved[2] == "\x01" ? nullptr : saved[2].c_str());
}

TEST(ToInvariantStringTest, ShortestRoundTripFormLikeTheDefaultToString) {
  // Doubles switch to the exponent form at 1E+15 and below 0.0001, with at least two exponent
  // digits. Negative zero keeps its sign.
  const std::pair<double, const char*> doubles[] = {
      {12.5, "12.5"},        {3.0, "3"},     {-0.5, "-0.5"},     {0.1, "0.1"},  {1e14, "100000000000000"},
      {1e15, "1E+15"},       {0.0001, "0.0001"}, {0.00001, "1E-05"}, {-0.0, "-0"}, {1.5e300, "1.5E+300"},
      {123456.789, "123456.789"},
  };
  for (const auto& [value, text] : doubles) EXPECT_EQ(ToInvariantString(value), text) << text;
  EXPECT_EQ(ToInvariantString(0.727f), "0.727");
  EXPECT_EQ(ToInvariantString(1234567.0f), "1234567");
  // Floats switch earlier than doubles: 1234567 is still written out, while ten million already
  // takes the exponent form.
  EXPECT_EQ(ToInvariantString(1e7f), "1E+07");
  EXPECT_EQ(ToInvariantString(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(ToInvariantString(-std::numeric_limits<double>::infinity()), "-∞");
}

TEST(TextCaseTest, UpperCasesEveryScript) {
  EXPECT_EQ(ToUpper("сток"), "СТОК");
  EXPECT_EQ(ToUpper("sungate"), "SUNGATE");
  EXPECT_EQ(ToUpper("Gifts555 ёж"), "GIFTS555 ЁЖ");
  EXPECT_EQ(ToUpper("o'zbek"), "O'ZBEK");
  EXPECT_EQ(ToUpper("istanbul"), "ISTANBUL");  // root rules: no Turkish dotted I
  // Upper-casing can lengthen a text: one ß becomes two letters, so the result can't be written
  // over the input in place.
  EXPECT_EQ(ToUpper("straße"), "STRASSE");
  EXPECT_EQ(ToUpper(""), "");
  EXPECT_EQ(ToUpper("a\xff" "b"), "A\xEF\xBF\xBD" "B");  // invalid byte becomes U+FFFD
}

TEST(TextTrimTest, StripsUnicodeWhiteSpaceAtBothEnds) {
  // Trimming goes by Unicode white space, which includes the no-break and ideographic spaces but
  // not the zero-width space. Invalid bytes stay as they are here, whereas ToUpper replaces them.
  const std::pair<std::string, std::string> cases[] = {
      {"  sungate  ", "sungate"},
      {"\t\n\r\v\f code \n", "code"},
      {"\u00A0\u3000\u2003промо\u2029\u0085", "промо"},
      {"inner  space", "inner  space"},
      {"\u200Bzero-width\u200B", "\u200Bzero-width\u200B"},  // not white space
      {"   ", ""},
      {"", ""},
      {" \xff ", "\xff"},     // invalid bytes are kept, never crash
      {"\xe2\x80", "\xe2\x80"},  // truncated sequence
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(Trim(input), expected) << input;
  EXPECT_TRUE(IsNullOrWhiteSpace(""));
  EXPECT_TRUE(IsNullOrWhiteSpace(" \t\u00A0\u3000"));
  EXPECT_FALSE(IsNullOrWhiteSpace(" x "));
  EXPECT_FALSE(IsNullOrWhiteSpace("\xff"));
}

TEST_F(NumberLocaleTest, FormatIndexedReplacesPlaceholders) {
  EXPECT_EQ(FormatIndexed("UnlockCar: индекс {0} вне диапазона availableCars!", 43),
            "UnlockCar: индекс 43 вне диапазона availableCars!");
  EXPECT_EQ(FormatIndexed("Открыта новая машина: {0} (index {1})", std::string("Нексия"), 5),
            "Открыта новая машина: Нексия (index 5)");
  // Arguments without a format use the fixed form: 3.0 becomes "3", and bools are written as True
  // and False.
  EXPECT_EQ(FormatIndexed("{0} {1} {2} {3} {4} {5}", 12.5, 3.0, 0.727f, true, false, "text"),
            "12.5 3 0.727 True False text");
  EXPECT_EQ(FormatIndexed("{1}{0}{1}", 'a', std::string_view("b")), "bab");
  // Doubled braces stand for single ones, so "{{0}}" comes out as "{0}" and is not filled in.
  EXPECT_EQ(FormatIndexed("{{0}} is {0}, }} {{", 1), "{0} is 1, } {");
  EXPECT_EQ(FormatIndexed("{0} and {1} and {12}", 1), "1 and {1} and {12}");  // missing: left as written
  // A number format on a text argument has no effect; the text goes in unchanged.
  EXPECT_EQ(FormatIndexed("{0:N0} / {1:D2} / {2:N0}", std::int64_t{1500000}, 5, "text"), "1,500,000 / 05 / text");
  // A positive width aligns to the right and a negative one to the left. It is a minimum, so
  // "long" is not cut to two characters.
  EXPECT_EQ(FormatIndexed("[{0,4}][{0,-4}][{1,2}]", 7, "long"), "[   7][7   ][long]");
  EXPECT_EQ(FormatIndexed("{} {x} {0 {-1} { 0}", 1), "{} {x} {0 {-1} { 0}");  // not placeholders
  EXPECT_EQ(FormatIndexed("trailing {", 1), "trailing {");
  // An index too large for an integer is treated like a missing argument and left as written.
  EXPECT_EQ(FormatIndexed("{99999999999999999999}", 1), "{99999999999999999999}");
  EXPECT_EQ(FormatIndexed("no placeholders"), "no placeholders");
  // A null C string counts as empty text.
  EXPECT_EQ(FormatIndexed("{0}", static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(FormatIndexed("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

}  // namespace
}  // namespace cc
