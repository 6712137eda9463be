// The state stream's values: written and read in order, small enough for many updates a second,
// and a short or foreign packet marked bad instead of read as a car's state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/net/network_stream.h"

namespace cc {
namespace {

// A car's driving state as its owner streams it: eighteen values.
void WriteCarState(NetworkStream& s) {
  for (float input : {1.0f, 0.0f, -0.5f, 0.0f, 1.0f, 0.25f}) s.SendNext(input);
  s.SendNext(std::int32_t{3});
  s.SendNext(std::int32_t{-1});
  s.SendNext(false);
  s.SendNext(true);
  s.SendNext(0.8f);
  s.SendNext(true);
  s.SendNext(true);
  s.SendNext(false);
  s.SendNext(std::int32_t{2});
  s.SendNext(Vector3{120.5f, 0.3f, -40});
  s.SendNext(Quaternion{0, 0.7071f, 0, 0.7071f});
  s.SendNext(Vector3{12, 0, -3});
}

TEST(NetworkStream, ACarStateReadsBackInOrderWithinEightyBytes) {
  NetworkStream out;
  WriteCarState(out);
  // At four bytes a float, the seventeen floats take 68 bytes. That leaves 12 for three whole
  // numbers and five flags, so the whole numbers cannot take four bytes each.
  EXPECT_LE(out.bytes().size(), 80u);
  NetworkStream in(out.bytes());
  for (float input : {1.0f, 0.0f, -0.5f, 0.0f, 1.0f, 0.25f}) EXPECT_FLOAT_EQ(in.ReceiveFloat(), input);
  EXPECT_EQ(in.ReceiveInt(), 3);
  EXPECT_EQ(in.ReceiveInt(), -1);
  EXPECT_FALSE(in.ReceiveBool());
  EXPECT_TRUE(in.ReceiveBool());
  EXPECT_FLOAT_EQ(in.ReceiveFloat(), 0.8f);
  EXPECT_TRUE(in.ReceiveBool());
  EXPECT_TRUE(in.ReceiveBool());
  EXPECT_FALSE(in.ReceiveBool());
  EXPECT_EQ(in.ReceiveInt(), 2);
  // Each vector or rotation is read whole although only one component is checked, so the next read
  // starts in the right place.
  EXPECT_FLOAT_EQ(in.ReceiveVector3().x, 120.5f);
  EXPECT_FLOAT_EQ(in.ReceiveQuaternion().w, 0.7071f);
  EXPECT_FLOAT_EQ(in.ReceiveVector3().z, -3);
  EXPECT_TRUE(in.ok());
  EXPECT_TRUE(in.AtEnd());
}

TEST(NetworkStream, WholeNumbersOfEverySizeRoundTrip) {
  // 63 and -64 are the limits of a signed seven-bit number and 64 is the first value past them;
  // the last two need all 32 bits.
  for (std::int32_t v : {0, 1, -1, 63, -64, 64, 300, -300, std::numeric_limits<std::int32_t>::max(),
                         std::numeric_limits<std::int32_t>::min()}) {
    NetworkStream out;
    out.SendNext(v);
    NetworkStream in(out.bytes());
    EXPECT_EQ(in.ReceiveInt(), v);
    EXPECT_TRUE(in.ok() && in.AtEnd()) << v;
  }
}

TEST(NetworkStream, ShortOrForeignPacketsAreMarkedBad) {
  NetworkStream out;
  WriteCarState(out);
  std::vector<std::uint8_t> bytes = out.bytes();
  bytes.resize(bytes.size() - 3);
  NetworkStream shortPacket(bytes);
  // At most 77 bytes are left and thirty floats ask for 120, so the reads run past the end.
  for (int i = 0; i < 30; ++i) (void)shortPacket.ReceiveFloat();
  EXPECT_FALSE(shortPacket.ok());

  std::vector<std::uint8_t> nan(4);
  const float value = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(nan.data(), &value, 4);
  NetworkStream notANumber(nan);
  // A rejected float comes back as 0, which is also a valid value, so only ok() tells the two
  // apart.
  EXPECT_EQ(notANumber.ReceiveFloat(), 0);
  EXPECT_FALSE(notANumber.ok());

  // A flag byte of 7 is refused instead of counting as true.
  NetworkStream badFlag(std::vector<std::uint8_t>{7});
  (void)badFlag.ReceiveBool();
  EXPECT_FALSE(badFlag.ok());

  // Parentheses make eight bytes of 0xFF; braces would make the two bytes 8 and 0xFF.
  NetworkStream endless(std::vector<std::uint8_t>(8, 0xFF));
  (void)endless.ReceiveInt();
  EXPECT_FALSE(endless.ok()) << "a number longer than 32 bits";
}

}  // namespace
}  // namespace cc
