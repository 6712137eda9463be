/*
 * Compares the text built piece by piece by JsonTextWriter with the output of the Json value type
 * and with a literal. Calls must follow the structure: each Begin has its End, a key comes before
 * its value inside an object, and Take hands over the finished text.
 */
#include "platform/base/json_text_writer.h"

#include <gtest/gtest.h>

#include "platform/base/json.h"

namespace cc {
namespace {

std::string Written(std::string_view text) {
  JsonTextWriter out;
  out.Value(text);
  return out.Take();
}

TEST(JsonTextWriter, TextsAreWrittenExactlyAsTheJsonValueWritesThem) {
  // Covers escapes, control characters, several scripts and broken UTF-8, where both writers must
  // replace the same bytes. Strings with an explicit length keep an embedded zero from cutting
  // them short.
  const std::string cases[] = {
      "",
      "Sedan_front_lights_2",
      "quote \" and backslash \\",
      "\b\f\n\r\t",
      std::string("\x01\x1f\x7f", 3),
      std::string("nul\0inside", 10),
      "Передние фары: Ксенон",
      "Oʻzbekiston",
      "\xF0\x9F\x9A\x97 car",           // four-byte sequence
      "\x80 lone continuation",
      "cut \xD0",                        // truncated two-byte sequence
      "overlong \xC0\xAF",
      "surrogate \xED\xA0\x80",
      "beyond \xF4\x90\x80\x80",
      "\xE2\x82 short three-byte",
  };
  for (const std::string& text : cases)
    EXPECT_EQ(Written(text), ToCompactJson(Json(text))) << "for " << ::testing::PrintToString(text);
}

TEST(JsonTextWriter, NestedObjectsAndArraysGetTheirSeparators) {
  JsonTextWriter out;
  out.BeginObject();
  out.Key("flags");
  out.BeginArray();
  out.Value(true);
  out.Value(false);
  out.EndArray();
  out.Key("empty");
  out.BeginArray();
  out.EndArray();
  out.Key("money");
  // Written as a subtraction because the positive number 9223372036854775808 doesn't fit a signed
  // 64-bit literal.
  out.Value(std::int64_t{-9'223'372'036'854'775'807 - 1});
  out.Key("none");
  out.Null();
  out.Key("parts");
  out.BeginArray();
  out.BeginObject();
  out.Key("a");
  out.Value(std::int64_t{1});
  out.EndObject();
  // An empty object after a filled one needs a comma before it and none inside.
  out.BeginObject();
  out.EndObject();
  out.EndArray();
  out.EndObject();
  EXPECT_EQ(out.Take(),
            R"({"flags":[true,false],"empty":[],"money":-9223372036854775808,"none":null,"parts":[{"a":1},{}]})");
}

}  // namespace
}  // namespace cc
