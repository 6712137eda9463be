/*
 * Pins down the rounding, comparison and rotation rules of the math types and the limits of the
 * random generator. The math tests need no engine, whereas the random ones create a harness and
 * set the seed before drawing.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/testing/engine_harness.h"
#include "platform/base/math.h"
#include "platform/core/random.h"

namespace cc {
namespace {

// A tie goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Code that expects halves to
// go up will be off by one at 2.5 and 12.5.
TEST(Math, RoundsHalfToEven) {
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(RoundToInt(12.5f), 12);
  EXPECT_EQ(RoundToInt(13.6f), 14);
  EXPECT_EQ(RoundHalfToEven(0.5), 0.0);
}

TEST(Math, ApproximatelyUsesARelativeToleranceWithAFloor) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  EXPECT_TRUE(Approximately(0.0f, 7 * tiny));
  EXPECT_FALSE(Approximately(0.0f, 8 * tiny)) << "the floor is 8 x the smallest positive float, exclusive";
  // The tolerance grows with the values: at a million a gap of 0.5 still counts as equal, and a
  // gap of 2 does not.
  EXPECT_TRUE(Approximately(1'000'000.0f, 1'000'000.5f));
  EXPECT_FALSE(Approximately(1'000'000.0f, 1'000'002.0f));
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vector3 angles : {Vector3{10, 20, 30}, Vector3{80, 200, 5}, Vector3{0, 270, 0}, Vector3{350, 0, 45}}) {
    const Vector3 back = Quaternion::Euler(angles).EulerAngles();
    const Quaternion again = Quaternion::Euler(back);
    // Rotations are compared instead of angles, because different angle triples can describe the
    // same rotation and the way back may pick another one.
    EXPECT_LT(Quaternion::Angle(again, Quaternion::Euler(angles)), 0.01f) << angles.x << "," << angles.y;
  }
  const Vector3 yaw = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(yaw.x, 1, 1e-6);
  const Vector3 pitch = Quaternion::Euler(90, 0, 0) * Vector3::Forward();
  EXPECT_NEAR(pitch.y, -1, 1e-6) << "positive pitch looks down";
}

TEST(Math, LookRotationSlerpAndAngleAxis) {
  const Quaternion look = Quaternion::LookRotation({1, 0, 0});
  const Vector3 forward = look * Vector3::Forward();
  EXPECT_NEAR(forward.x, 1, 1e-5);
  EXPECT_NEAR(Quaternion::Angle(look, Quaternion::AngleAxis(90, Vector3::Up())), 0, 0.01);
  const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), look, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(half, Quaternion::AngleAxis(45, Vector3::Up())), 0, 0.01);
  // The factor 2 is clamped to 1, so the result stops at the end value 10 instead of running on to
  // 20.
  EXPECT_EQ(Lerp(0, 10, 2), 10);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 0.5f), Vector3(1, 1, 1));
}

TEST(Random, RangesKeepToTheirEnds) {
  EngineHarness harness;
  Random::InitState(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(5, 8);
    ASSERT_GE(value, 5);
    ASSERT_LT(value, 8) << "the upper end of a whole-number range is exclusive";
    // The flags prove that 5 and 7 do turn up; the limits alone would also pass for a generator
    // stuck on 6.
    sawLow |= value == 5;
    sawHigh |= value == 7;
    const float real = Random::Range(5.0f, 30.0f);
    ASSERT_GE(real, 5.0f);
    ASSERT_LE(real, 30.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty whole-number range returns its lower end, although the upper end is otherwise
  // excluded.
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
  EngineHarness harness;
  Random::InitState(99);
  // The range is wide so that two unrelated draws would hardly ever match by chance.
  const int a = Random::Range(0, 1'000'000);
  Random::InitState(99);
  EXPECT_EQ(Random::Range(0, 1'000'000), a);
}

}  // namespace
}  // namespace cc
