/*
 * Covers the JSON layer from text to fields and back: parsing, compact writing, and the readers
 * that copy members into typed variables. Parsing returns either a value or an error message. A
 * reader returns whether it took the member, and on a missing or unfit one it leaves the variable
 * as it was, which lets callers fill in defaults first and read over them.
 */
#include "platform/base/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace cc {
namespace {

TEST(JsonTest, MembersKeepTheirWrittenOrder) {
  Json record = Json::object();
  record["availableCars"] = std::vector<bool>{true, false};
  record["moneyFinance"] = std::int64_t{65000000};
  record["promoActivated"] = false;
  record["activatedPromos"] = Json::array();
  EXPECT_EQ(ToCompactJson(record),
            R"({"availableCars":[true,false],"moneyFinance":65000000,"promoActivated":false,"activatedPromos":[]})");

  // The keys are out of alphabetical order on purpose: a container that sorts would write a, m, z.
  auto parsed = ParseJson(R"({ "z": 1, "a": 2, "m": 3 })");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(ToCompactJson(parsed.value()), R"({"z":1,"a":2,"m":3})");
}

TEST(JsonTest, NumbersAreWrittenAsTheGameKeepsThem) {
  // A float is written with the shortest digits that identify it, not with the long tail it shows
  // once widened to double. The 1.0 keeps its fraction so that it still reads as a real number.
  EXPECT_EQ(ToCompactJson(Json(0.727f)), "0.727");
  EXPECT_EQ(ToCompactJson(Json(1.0f)), "1.0");
  EXPECT_EQ(ToCompactJson(Json(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(ToCompactJson(ToJson(Color(1, 0.5f, 0.25f, 1))), R"({"r":1.0,"g":0.5,"b":0.25,"a":1.0})");
  // A float survives a write and a read bit for bit.
  float back = 0;
  ASSERT_TRUE(ReadValue(ParseJson(ToCompactJson(Json(0.1f))).value(), back));
  EXPECT_EQ(back, 0.1f);
}

TEST(JsonTest, TextsAreUtf8AsTheyAreAndInvalidBytesAreReplaced) {
  EXPECT_EQ(ToCompactJson(Json("Машина \"№1\"\n")), "\"Машина \\\"№1\\\"\\n\"");
  // The stray byte becomes U+FFFD, which is EF BF BD in UTF-8. The literals are split because "b"
  // would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(ToCompactJson(Json(std::string("a\xff" "b"))), "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JsonTest, MalformedTextIsAnErrorWithAMessage) {
  // The parser is stricter than the writer: a text with an invalid byte is an error here, whereas
  // writing one replaces the byte.
  for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{'a':1}", "{\"a\":1} trailing", "\"\xff\"",
                           "12abc"}) {
    auto parsed = ParseJson(text);
    EXPECT_FALSE(parsed.ok()) << text;
    EXPECT_FALSE(parsed.error().empty()) << text;
  }
}

TEST(JsonTest, HostileNestingIsRefusedInsteadOfExhaustingTheStack) {
  // Builds arrays nested to the given depth. The limit lies between 256 and 257, and 100000 levels
  // must come back as an ordinary error without using up the stack.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(ParseJson(nested(256)).ok());
  EXPECT_FALSE(ParseJson(nested(257)).ok());
  EXPECT_FALSE(ParseJson(nested(100000)).ok());
  EXPECT_TRUE(ParseJson(R"(["\"[[[[[[", "{{{{"])").ok());  // brackets inside texts do not count
}

// One field for each kind of reader, with defaults that the tests can recognise afterwards. The
// optional list can also tell "never given" from "given but empty".
struct Sample {
  bool flag = true;
  std::int32_t count = 7;
  std::int64_t money = 65000000;
  float scale = 1.5f;
  std::string name = "default";
  Color paint = Color::White();
  std::vector<bool> cars = {false, false};
  std::optional<std::vector<std::int64_t>> prices;
};

// Reads every field it can; returns how many members were taken.
int ReadSample(const Json& json, Sample& s) {
  // Each bool counts as 0 or 1. Addition evaluates all eight calls, whereas && would stop at the
  // first member that fails and leave the rest unread.
  return ReadMember(json, "flag", s.flag) + ReadMember(json, "count", s.count) + ReadMember(json, "money", s.money) +
         ReadMember(json, "scale", s.scale) + ReadMember(json, "name", s.name) + ReadMember(json, "paint", s.paint) +
         ReadMember(json, "cars", s.cars) + ReadMember(json, "prices", s.prices);
}

TEST(JsonTest, ReadersOverwriteOnlyMembersThatArePresentAndFit) {
  Sample s;
  auto json = ParseJson(
      R"({"flag":false,"count":-3,"money":9007199254740993,"scale":2,"name":"Нексия","paint":{"r":0.5,"a":0.25},)"
      R"("cars":[true,false,true],"prices":[100,200],"unknown":1})");
  ASSERT_TRUE(json.ok());
  // Eight means that every field was taken; the unknown member is passed over without an error.
  EXPECT_EQ(ReadSample(json.value(), s), 8);
  EXPECT_FALSE(s.flag);
  EXPECT_EQ(s.count, -3);
  // The value is 2^53 + 1, the first whole number a double can't hold, so a detour through double
  // would yield ...992.
  EXPECT_EQ(s.money, 9007199254740993);  // beyond double precision, still exact
  EXPECT_EQ(s.scale, 2.0f);
  EXPECT_EQ(s.name, "Нексия");
  // The colour in the text has only r and a; g and b keep the 1 they had from white.
  EXPECT_EQ(s.paint, Color(0.5f, 1, 1, 0.25f));
  EXPECT_EQ(s.cars, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(s.prices, (std::vector<std::int64_t>{100, 200}));

  Sample absent;
  EXPECT_EQ(ReadSample(ParseJson("{}").value(), absent), 0);
  EXPECT_FALSE(absent.prices.has_value());
  EXPECT_EQ(ReadSample(ParseJson("[1,2]").value(), absent), 0);  // not an object at all
  EXPECT_EQ(absent.name, "default");
}

TEST(JsonTest, WrongTypedMembersLeaveTheDefaults) {
  // The whole numbers lie just outside their types, such as 2147483648 for 32 bits. A fraction is
  // not cut to fit, and 1e3 is refused for money although its value is whole. Lists are taken
  // entirely or not at all: [true,1] must not leave a half-filled result.
  const char* cases[] = {
      R"({"flag":1})",           R"({"count":2147483648})", R"({"count":-2147483649})", R"({"count":3.5})",
      R"({"count":"3"})",        R"({"money":9223372036854775808})", R"({"money":1e3})", R"({"scale":"1"})",
      R"({"name":null})",        R"({"name":5})",  R"({"paint":[1,1,1,1]})", R"({"paint":{"r":"red"}})",
      R"({"cars":[true,1]})",    R"({"cars":true})", R"({"prices":[1,"2"]})", R"({"prices":{}})",
      // Numbers no float holds read as out of range, whatever the field.
      R"({"scale":1e39})",       R"({"count":-1e39})", R"({"money":1e400})", R"({"name":1e39})",
      R"({"paint":{"r":1e39}})", R"({"cars":[1e39]})", R"({"prices":[1,1e39]})", R"({"prices":1e39})",
  };
  for (const char* text : cases) {
    Sample s;
    auto json = ParseJson(text);
    // All the texts are valid JSON, so a refusal has to come from the member's reader and not from
    // the parser.
    ASSERT_TRUE(json.ok()) << text;
    EXPECT_EQ(ReadSample(json.value(), s), 0) << text;
    const Sample fresh;
    EXPECT_EQ(s.flag, fresh.flag) << text;
    EXPECT_EQ(s.count, fresh.count) << text;
    EXPECT_EQ(s.money, fresh.money) << text;
    EXPECT_EQ(s.scale, fresh.scale) << text;
    EXPECT_EQ(s.name, fresh.name) << text;
    EXPECT_EQ(s.paint, fresh.paint) << text;
    EXPECT_EQ(s.cars, fresh.cars) << text;
    EXPECT_FALSE(s.prices.has_value()) << text;
  }
  // A present null empties an optional array.
  Sample s;
  // Null counts as taken and clears the list, whereas a missing member would leave the old prices
  // in place.
  s.prices = std::vector<std::int64_t>{1};
  EXPECT_TRUE(ReadMember(ParseJson(R"({"prices":null})").value(), "prices", s.prices));
  EXPECT_FALSE(s.prices.has_value());
}

TEST(JsonTest, ANumberBeyondTheFloatRangeCostsOnlyItsOwnMember) {
  Sample s;
  // The scale of 1e39 and the 42-digit integer, about 1.2e41, both exceed the largest float of
  // about 3.4e38. Neither may spoil the parse or the members next to it.
  auto json = ParseJson(R"({"count":4,"scale":1e39,"name":"1e39","cars":[true],)"
                        R"("note":"\u0001cc:number-out-of-range","huge":123456789012345678901234567890123456789012})");
  ASSERT_TRUE(json.ok()) << json.error();
  EXPECT_EQ(ReadSample(json.value(), s), 3) << "count, name and cars read";
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(s.scale, 1.5f) << "the field keeps its value";
  EXPECT_EQ(s.name, "1e39") << "a text that looks like a number is left alone";
  std::string note;
  EXPECT_TRUE(ReadMember(json.value(), "note", note)) << "a genuine text is never taken for an out-of-range number";
  EXPECT_EQ(note, "\x01" "cc:number-out-of-range");
  float huge = 0;
  EXPECT_FALSE(ReadMember(json.value(), "huge", huge));
  // The largest float itself is in range.
  EXPECT_TRUE(ReadMember(ParseJson(R"({"scale":3.4028234e38})").value(), "scale", s.scale));
}

TEST(JsonTest, TextMapsKeepOrderAndSkipValuesThatAreNotText) {
  const TextMap map = {{"order_id", "17"}, {"car", "Матиз"}, {"a", ""}};
  const std::string text = ToCompactJson(ToJson(map));
  EXPECT_EQ(text, R"({"order_id":"17","car":"Матиз","a":""})");
  TextMap back;
  EXPECT_TRUE(ReadTextMap(ParseJson(text).value(), back));
  EXPECT_EQ(back, map);

  // The return value is false as soon as one member is not text, yet x and y are still delivered
  // and replace the earlier content.
  EXPECT_FALSE(ReadTextMap(ParseJson(R"({"x":"1","n":2,"y":"3"})").value(), back));
  EXPECT_EQ(back, (TextMap{{"x", "1"}, {"y", "3"}}));
  // Something that is not an object leaves the map alone, so the two entries from the call before
  // remain.
  EXPECT_FALSE(ReadTextMap(ParseJson("[]").value(), back));
  EXPECT_EQ(back.size(), 2u);
}

}  // namespace
}  // namespace cc
