/*
 * Checks the Base64 encoder against known vectors and the decoder against both the encoder's
 * output and malformed text. Decoding gives a result that holds either the bytes or an error
 * message, so ok() is asked before the value is used on doubtful input.
 */
#include "platform/base/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace cc {
namespace {

TEST(Base64Test, Rfc4648VectorsBothWays) {
  // The lengths from 0 to 6 go through each remainder by 3 twice: one byte over gives two pad
  // characters, two give one, and none gives no padding.
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error();
    EXPECT_EQ(decoded.value(), plain);
  }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  // The fixed seed makes a failure repeatable, and lengths up to 69 mix every kind of padding with
  // zero and high bytes.
  std::mt19937 random(7);
  for (std::size_t length = 0; length < 70; ++length) {
    std::string bytes(length, '\0');
    for (auto& b : bytes) b = static_cast<char>(random());
    const std::string encoded = Base64Encode(bytes);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(Base64Decode(encoded).value(), bytes);
  }
  // Random bytes might miss a value, so this block holds each of the 256 once.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Base64Decode(Base64Encode(all)).value().size(), 256u);
}

TEST(Base64Test, RejectsEverythingButTheStrictForm) {
  // "Zh==" shows why stray bits are refused: it differs from "Zg==" only in bits that decoding
  // drops, so both would give "f".
  const char* invalid[] = {
      "Zg",          // no padding
      "Zg=",         // short padding
      "Zm9",         // length not a multiple of 4
      "Zm9vY",       //
      "Zm9v\nYmFy",  // line break
      " Zm9v",       // white space
      "Zm9v YmFy",   //
      "Zm-v",        // URL-safe alphabet
      "Zm_v",        //
      "Zm9v\xd0\x96", //
      "====",        // padding only
      "Z===",        // three pad characters
      "Zg==Zm9v",    // padding in the middle
      "Z=g=",        // padding inside a group
      "Zm=v",        //
      "Zh==",        // non-zero bits before the padding
      "Zm9=",        //
  };
  for (const char* text : invalid) {
    auto decoded = Base64Decode(text);
    EXPECT_FALSE(decoded.ok()) << '"' << text << '"';
    EXPECT_FALSE(decoded.error().empty()) << text;
  }
  // The explicit length keeps the zero byte in the input; as a plain C string it would end after
  // three characters.
  EXPECT_FALSE(Base64Decode(std::string_view("Zm9\0", 4)).ok());
}

}  // namespace
}  // namespace cc
