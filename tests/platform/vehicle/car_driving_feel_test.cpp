// How the kit's car drives on a long flat road: a released pedal coasts it down to a stop, it
// never creeps when left alone, the brake stops it before reverse is chosen, and each class
// pulls away and tops out as its numbers say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_performance.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;
// The inverse of kStep: 1 / 0.02 = 50. Loops turn seconds into steps with it, so the two must
// change together.
constexpr int kStepsPerSecond = 50;

// A straight road 12 km long heading +z, tilted about x by `slopeDegrees` (nose up).
void Road(float slopeDegrees = 0) {
  GameObject* road = GameObject::Create("Road");
  road->transform().setRotation(Quaternion::Euler(-slopeDegrees, 0, 0));
  // The offset is turned with the road, so the top face passes through the origin at any slope.
  // The box reaches from 1000 m behind the origin to 11000 m ahead of it.
  road->transform().setPosition(road->transform().rotation() * Vector3{0, -0.5f, 5000});
  road->AddComponent<BoxCollider>()->setSize({40, 1, 12000});
}

class DrivingFeelTest : public ::testing::Test {
 protected:
  // Lists a freshly built model and spawns the entry just added, which is why the index is
  // carCount() - 1. The performance numbers go onto the spawned copy, not the model, and are set
  // before the car settles.
  CarController& Car(const CarBlueprint& blueprint = {}, DrivePerformance performance = {}) {
    GameObject* model = BuildCar(blueprint);
    VehicleKit::Get().AddCar(*model, blueprint.name);
    CarController* car = VehicleKit::Get().SpawnCar(VehicleKit::Get().carCount() - 1, {0, 0.1f, 0},
                                                    Quaternion::Identity(), true, true, true);
    EXPECT_NE(car, nullptr);
    ApplyDrivePerformance(*car, performance);
    h.StepFrames(50, kStep);  // settled on its springs
    return *car;
  }
  VehicleInputs& Pedals() { return VehicleKit::Get().playerInputs(); }
  // Full throttle until the car reaches `kmh`; the steps it took, or -1 within `limit` seconds.
  int DriveUpTo(CarController& car, float kmh, int limit = 60) {
    // Clears whatever the test held before, such as a brake that would fight the throttle.
    Pedals() = {};
    Pedals().throttle = 1;
    for (int i = 0; i < limit * kStepsPerSecond; ++i) {
      h.Step(kStep);
      // The step has already been taken when the speed is read, so step index 0 counts as 1. A
      // success is thus above 0, which is what callers assert.
      if (car.speed() >= kmh) return i + 1;
    }
    return -1;
  }
  EngineHarness h;
};

TEST_F(DrivingFeelTest, AReleasedPedalCoastsFromAHundredToACrawlInTensOfSecondsAndTheCarThenStandsStill) {
  Road();
  CarController& car = Car();
  ASSERT_GT(DriveUpTo(car, 100), 0);
  Pedals() = {};
  h.StepFrames(3 * kStepsPerSecond, kStep);
  EXPECT_LT(car.speed(), 96.0f) << "air, tyres and engine hold the car back";
  EXPECT_GT(car.speed(), 80.0f) << "but a released pedal is no brake";
  // The three seconds already coasted count. The loop adds one for every 50 steps, and the cap of
  // 120 ends it even if the car never slows.
  int seconds = 3;
  while (car.speed() > 10 && seconds < 120) {
    h.StepFrames(kStepsPerSecond, kStep);
    ++seconds;
  }
  EXPECT_GE(seconds, 15);
  EXPECT_LE(seconds, 75) << "at " << car.speed() << " km/h";
  // The car is at 10 km/h or less here if the limit above held; the last crawl gets 20 s to die
  // out completely.
  h.StepFrames(20 * kStepsPerSecond, kStep);
  EXPECT_LT(car.speed(), 0.1f) << "coasted down to a stop";
  EXPECT_EQ(car.direction, 1) << "rolling out is not a reason for reverse";
}

TEST(DrivingFeel, ACarLeftAloneDoesNotCreepOnTheFlatOrWithTheHandbrakeOnASlope) {
  struct Case {
    const char* what;
    float slope;
    float handbrake;
  } const cases[] = {{"flat, no input", 0, 0}, {"8 degree slope, handbrake", 8, 1}, {"4 degree slope, no input", 4, 0}};
  for (const Case& c : cases) {
    // A new harness for each case: SpawnCar(0) below must find the model listed in this pass, on
    // this pass's road.
    EngineHarness fresh;
    Road(c.slope);
    GameObject* model = BuildCar();
    VehicleKit::Get().AddCar(*model, "Car");
    // Turned like the road, so the car starts 0.1 m off the surface and square to it instead of
    // dropping onto two wheels.
    const Vector3 start = Quaternion::Euler(-c.slope, 0, 0) * Vector3{0, 0.1f, 0};
    CarController* car = VehicleKit::Get().SpawnCar(0, start, Quaternion::Euler(-c.slope, 0, 0), true, true, true);
    ASSERT_NE(car, nullptr);
    VehicleKit::Get().playerInputs() = {};
    VehicleKit::Get().playerInputs().handbrake = c.handbrake;
    fresh.StepFrames(100, kStep);  // settled
    EXPECT_TRUE(car->anyWheelGrounded()) << c.what << ": shown wheels still read as on the ground";
    // Taken after two seconds of settling, so the drop onto the springs is not counted as creep.
    const Vector3 settled = car->transform().position();
    float fastest = 0;
    for (int i = 0; i < 10 * kStepsPerSecond; ++i) {
      fresh.Step(kStep);
      // Sampled at every step, because a car that rocks forth and back could end where it began
      // and pass the distance check.
      fastest = std::max(fastest, car->speed());
    }
    EXPECT_LT(Vector3::Distance(car->transform().position(), settled), 0.03f) << c.what;
    EXPECT_LT(fastest, 0.5f) << c.what;
  }
}

TEST_F(DrivingFeelTest, TheBrakeStopsTheCarAndOnlyHeldAtAStopSelectsReverseWhichRollsOutWhenLetGo) {
  Road();
  CarController& car = Car();
  ASSERT_GT(DriveUpTo(car, 40), 0);
  Pedals() = {};
  Pedals().brake = 1;
  int stoppedAt = -1;
  float backwards = 0;
  // Ends at the step that flips the direction, or after 10 s. `stoppedAt` keeps the first step
  // below 0.8 km/h, while `backwards` keeps the lowest signed speed, so rolling back before the
  // flip shows up.
  for (int i = 0; i < 10 * kStepsPerSecond && car.direction == 1; ++i) {
    h.Step(kStep);
    if (stoppedAt < 0 && car.speed() < 0.8f) stoppedAt = i;
    backwards = std::min(backwards, car.forwardSpeed());
  }
  ASSERT_GE(stoppedAt, 0) << "the brake brought the car to a stop";
  EXPECT_LT(stoppedAt, 3 * kStepsPerSecond);
  EXPECT_EQ(car.direction, -1) << "holding the brake at the stop chose reverse";
  EXPECT_GT(backwards, -0.5f) << "no backing up before reverse was chosen";

  h.StepFrames(3 * kStepsPerSecond, kStep);  // the brake now backs the car up
  // forwardSpeed() is signed and goes negative in reverse, so "faster backwards" means a smaller
  // number.
  EXPECT_LT(car.forwardSpeed(), -5.0f);
  Pedals() = {};
  h.StepFrames(5 * kStepsPerSecond, kStep);
  EXPECT_LT(car.forwardSpeed(), -10.0f) << "reverse coasts like forward, no brick wall";
  h.StepFrames(25 * kStepsPerSecond, kStep);
  EXPECT_LT(car.speed(), 0.1f) << "let go, reverse rolls out to a stop";

  // The throttle in reverse brakes; held at the stop it chooses forward again.
  Pedals().brake = 1;
  h.StepFrames(2 * kStepsPerSecond, kStep);
  Pedals() = {};
  Pedals().throttle = 1;
  h.StepFrames(3 * kStepsPerSecond, kStep);
  // Three seconds of throttle have to cover the whole change: stopping any backward roll, choosing
  // forward and pulling away.
  EXPECT_EQ(car.direction, 1);
  EXPECT_GT(car.forwardSpeed(), 3.0f);
}

TEST(DrivingFeel, EachClassPullsAwayAndTopsOutAsItsNumbersSay) {
  // `performance` holds the top speed in km/h, then the seconds from 0 to 60 km/h. The city car's
  // {150, 6.5} must give 5.2 to 7.8 s and a top speed between 142.5 and 153.
  struct Case {
    const char* what;
    float mass, wheelRadius;
    bool frontWheelDrive;
    DrivePerformance performance;
  } const cases[] = {
      {"small city car", 1000, 0.30f, true, {150, 6.5f}},
      {"sports car", 1400, 0.34f, false, {220, 3.6f}},
      {"lorry", 4200, 0.50f, false, {100, 12}},
  };
  for (const Case& c : cases) {
    EngineHarness fresh;
    Road();
    CarBlueprint blueprint;
    blueprint.name = c.what;
    blueprint.mass = c.mass;
    blueprint.wheelRadius = c.wheelRadius;
    blueprint.frontWheelDrive = c.frontWheelDrive;
    GameObject* model = BuildCar(blueprint);
    VehicleKit::Get().AddCar(*model, c.what);
    CarController* car = VehicleKit::Get().SpawnCar(0, {0, 0.1f, 0}, Quaternion::Identity(), true, true, true);
    ASSERT_NE(car, nullptr);
    ApplyDrivePerformance(*car, c.performance);
    fresh.StepFrames(50, kStep);
    VehicleKit::Get().playerInputs() = {};
    VehicleKit::Get().playerInputs().throttle = 1;
    int toSixty = -1;
    float fastest = 0;
    // Runs on past 60 km/h because the top speed is needed too. Even the sports car at its upper
    // limit of 224.4 km/h covers about 9.35 km in 150 s, which fits on the 11 km of road ahead.
    for (int i = 0; i < 150 * kStepsPerSecond; ++i) {
      fresh.Step(kStep);
      fastest = std::max(fastest, car->speed());
      if (toSixty < 0 && car->speed() >= 60) toSixty = i + 1;
    }
    // A car that never reaches 60 leaves toSixty at -1, which gives -0.02 s and fails the check
    // below.
    const float seconds = static_cast<float>(toSixty) / kStepsPerSecond;
    EXPECT_NEAR(seconds, c.performance.zeroToSixty, c.performance.zeroToSixty * 0.2f) << c.what;
    EXPECT_GT(fastest, c.performance.topSpeed * 0.95f) << c.what;
    EXPECT_LT(fastest, c.performance.topSpeed * 1.02f) << c.what;
  }
}

}  // namespace
}  // namespace cc
