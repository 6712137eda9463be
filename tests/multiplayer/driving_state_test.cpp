// A car's driving state between players: every value travels and comes back, the bytes keep the
// order older games send, and a state of another shape is refused whole.
#include "multiplayer/driving_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/net/network_stream.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

// Every value away from its default, so a value that does not travel shows.
DrivingState Busy() {
  DrivingState s;
  s.throttle = 0.9f;
  s.brake = 0.1f;
  s.steer = -0.4f;
  // A number rather than a flag: it travels as a float, 1.0 in the hand-written bytes below.
  s.handbrake = 1;
  s.boost = 0.5f;
  s.clutch = 0.25f;
  s.gear = 3;
  s.direction = -1;
  s.changingGear = true;
  s.semiAutomaticGear = true;
  s.fuel = 0.6f;
  s.engineRunning = true;
  s.lowBeam = true;
  s.highBeam = true;
  s.indicators = IndicatorsOn::Left;
  s.position = {10, 1, -20};
  s.rotation = Quaternion(0, 1, 0, 0);
  s.velocity = {3, 0, 4};
  return s;
}

// Compares two states by the bytes they write, so floats must match bit for bit. A field that
// Write leaves out would not show up here; the hand-written order in the first test covers that.
void ExpectSame(const DrivingState& a, const DrivingState& b) {
  std::vector<NetworkStream> streams(2);
  a.Write(streams[0]);
  b.Write(streams[1]);
  EXPECT_EQ(streams[0].bytes(), streams[1].bytes());
}

TEST(DrivingState, EveryValueTravelsInTheOrderOlderGamesSend) {
  const DrivingState sent = Busy();
  NetworkStream written;
  sent.Write(written);

  // The order the first online version wrote by hand.
  NetworkStream byHand;
  // Throttle, brake, steer, handbrake, boost and clutch, in that order. Swapping two of them in
  // Write keeps the length the same but changes the bytes, which is what this comparison catches.
  for (float v : {0.9f, 0.1f, -0.4f, 1.0f, 0.5f, 0.25f}) byHand.SendNext(v);
  // The type picks how a value is written, so gear, direction and the indicator are given as
  // 32-bit integers explicitly.
  byHand.SendNext(std::int32_t{3});
  byHand.SendNext(std::int32_t{-1});
  byHand.SendNext(true);
  byHand.SendNext(true);
  byHand.SendNext(0.6f);
  for (bool v : {true, true, true}) byHand.SendNext(v);
  // IndicatorsOn::Left travels as the number 2, so renumbering the enum would change what other
  // games read.
  byHand.SendNext(std::int32_t{2});
  byHand.SendNext(Vector3{10, 1, -20});
  byHand.SendNext(Quaternion(0, 1, 0, 0));
  byHand.SendNext(Vector3{3, 0, 4});
  EXPECT_EQ(written.bytes(), byHand.bytes());

  NetworkStream reading(written.bytes());
  DrivingState received;
  ASSERT_TRUE(DrivingState::Read(reading, received));
  ExpectSame(received, sent);
  EXPECT_EQ(received.indicators, IndicatorsOn::Left);
  EXPECT_FLOAT_EQ(received.velocity.z, 4);
}

TEST(DrivingState, AStateOfAnotherShapeLeavesTheLastGoodOne) {
  NetworkStream good;
  Busy().Write(good);
  std::vector<std::uint8_t> shortened = good.bytes();
  // Cuts into the velocity, the last value written, so everything before it still reads correctly
  // and the state must be refused all the same.
  shortened.pop_back();
  std::vector<std::uint8_t> longer = good.bytes();
  longer.push_back(0);
  // Builds a state with the right length and order, in which the indicator is the one value that
  // can be wrong.
  auto withIndicator = [](std::int32_t indicator) {
    NetworkStream s;
    for (int i = 0; i < 6; ++i) s.SendNext(0.0f);
    s.SendNext(std::int32_t{0});
    s.SendNext(std::int32_t{1});
    s.SendNext(false);
    s.SendNext(false);
    s.SendNext(1.0f);
    for (int i = 0; i < 3; ++i) s.SendNext(false);
    s.SendNext(indicator);
    s.SendNext(Vector3{});
    s.SendNext(Quaternion::Identity());
    s.SendNext(Vector3{});
    return s.bytes();
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {{"nothing", {}},
               {"one byte short", shortened},
               {"a byte too many", longer},
               {"indicator 4", withIndicator(4)},
               {"indicator -1", withIndicator(-1)}};
  for (const auto& c : cases) {
    NetworkStream stream(c.bytes);
    // Starts from Busy so that a partial read shows: with indicator 4, for example, a throttle of
    // 0 read before the refusal would replace the 0.9.
    DrivingState kept = Busy();
    EXPECT_FALSE(DrivingState::Read(stream, kept)) << c.what;
    ExpectSame(kept, Busy());
  }
  // The same builder with 3 is accepted, which proves that the refusals of 4 and -1 come from the
  // indicator and puts its range at 0 to 3.
  NetworkStream stream(withIndicator(3));
  DrivingState all;
  EXPECT_TRUE(DrivingState::Read(stream, all)) << "all indicators is the last known value";
}

TEST(DrivingState, TheControlsComeFromOneCarAndDriveAnother) {
  EngineHarness h;
  auto* owner = GameObject::Create("Owner")->AddComponent<CarController>();
  auto* copy = GameObject::Create("Copy")->AddComponent<CarController>();
  // The values go from Busy to the first car, back into a state, and on to the second car, so a
  // control dropped in either direction shows.
  Busy().DriveCar(*owner);
  EXPECT_FLOAT_EQ(owner->throttleInput, 0.9f);
  EXPECT_EQ(owner->currentGear, 3);
  EXPECT_EQ(owner->indicatorsOn, IndicatorsOn::Left);

  DrivingState taken;
  taken.TakeControls(*owner);
  // TakeControls is asked for the controls alone; position, rotation and velocity are filled in by
  // hand so that the comparison can cover the whole state.
  taken.position = Busy().position;
  taken.rotation = Busy().rotation;
  taken.velocity = Busy().velocity;
  ExpectSame(taken, Busy());
  taken.DriveCar(*copy);
  EXPECT_FLOAT_EQ(copy->fuelInput, 0.6f);
  EXPECT_EQ(copy->direction, -1);
  EXPECT_TRUE(copy->highBeamHeadLightsOn);
}

}  // namespace
}  // namespace cc
