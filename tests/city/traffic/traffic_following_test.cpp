// Traffic cars hold back for the car ahead in their lane, and stop holding back once that car
// is switched off, however the others come and go meanwhile.
#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "city/traffic/traffic_car.h"
#include "city/traffic/traffic_system.h"
#include "platform/core/engine.h"

namespace cc {
namespace {

// The cars of one test share the roads, as the builder's cars do.
TrafficSystem& Roads() {
  if (auto* traffic = FindObjectOfType<TrafficSystem>()) return *traffic;
  return *GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
}

TrafficCar* OnTheRoads(const char* name) {
  auto* car = GameObject::Create(name)->AddComponent<TrafficCar>();
  car->JoinTraffic(Roads());
  return car;
}

TrafficCar* CarAt(const char* name, int i, int j, float along) {
  TrafficCar* car = OnTheRoads(name);
  car->Place(i, j, 1, 0, along);  // along x, from crossing (i, j)
  return car;
}

TEST(TrafficFollowing, ACarHoldsBackBehindTheCarAheadUntilThatCarLeaves) {
  EngineHarness h;
  // Made first so that switching it off moves the last car of the list into its place.
  TrafficCar* elsewhere = CarAt("Elsewhere", 0, 3, 40);
  TrafficCar* behind = CarAt("Behind", 1, 1, 30);
  TrafficCar* ahead = CarAt("Ahead", 1, 1, 38);  // 8 m ahead: 2 m of room past the gap kept
  h.StepFrames(30, 1.0 / 60);
  EXPECT_GT(ahead->speed, 1.0f) << "nothing is ahead of the front car";
  EXPECT_LT(behind->speed, 0.3f * behind->cruiseSpeed) << "the car behind keeps its gap";

  elsewhere->setEnabled(false);
  h.StepFrames(180, 1.0 / 60);
  const Vector3 gap = ahead->transform().position() - behind->transform().position();
  EXPECT_GT(gap.Magnitude(), ahead->gapAhead) << "still held back after another car left the list";
  EXPECT_GT(behind->speed, 0.3f * behind->cruiseSpeed) << "follows the car ahead where it is now, not where it was";

  ahead->setEnabled(false);
  h.StepFrames(240, 1.0 / 60);  // time to get up to speed
  EXPECT_GT(behind->speed, 0.9f * behind->cruiseSpeed) << "a switched-off car holds nobody back";

  ahead->setEnabled(true);  // back in the list, where it stands now
  const float passed = Vector3::Dot(behind->transform().position() - ahead->transform().position(), Vector3{1, 0, 0});
  EXPECT_GT(passed, 0.0f) << "the car behind has driven past the one that stood switched off";
}

// Cars are looked up by square of the ground: a standing car ahead is seen wherever the two
// stand, on either side of a square's edge, along either axis, and the car behind stops short.
TEST(TrafficFollowing, AStandingCarAheadIsSeenAcrossSquareEdges) {
  struct Heading {
    int dx, dz;
  };
  for (const Heading heading : {Heading{1, 0}, Heading{0, 1}}) {
    const Vector3 direction{static_cast<float>(heading.dx), 0, static_cast<float>(heading.dz)};
    for (float along = 12; along <= 56; along += 4) {
      EngineHarness h;
      TrafficCar* behind = OnTheRoads("Behind");
      behind->Place(1, 1, heading.dx, heading.dz, along);
      TrafficCar* ahead = OnTheRoads("Ahead");
      ahead->cruiseSpeed = 0;  // stands where it is put
      ahead->Place(1, 1, heading.dx, heading.dz, along + 12);
      h.StepFrames(180, 1.0 / 60);
      const float gap = Vector3::Dot(ahead->transform().position() - behind->transform().position(), direction);
      EXPECT_GT(gap, behind->gapAhead - 0.5f) << "heading " << heading.dx << "," << heading.dz << ", from " << along
                                               << " m along";
    }
  }
}

TEST(TrafficFollowing, ACarPutElsewhereHoldsBackTheCarsBehindItsNewPlace) {
  EngineHarness h;
  TrafficCar* behind = CarAt("Behind", 1, 1, 12);
  TrafficCar* mover = CarAt("Mover", 5, 5, 40);
  mover->cruiseSpeed = 0;
  h.StepFrames(30, 1.0 / 60);
  mover->Place(1, 1, 1, 0, 40);  // a few squares away from where it stood
  h.StepFrames(240, 1.0 / 60);
  const float gap = mover->transform().position().x - behind->transform().position().x;
  EXPECT_GT(gap, behind->gapAhead - 0.5f) << "the car put ahead of it holds it back";
}

// A car standing still leaves its Transform alone, but one moved by someone else meanwhile is
// put back on its lane by its next frame, as a moving one is.
TEST(TrafficFollowing, AStandingCarMovedBySomeoneElseIsPutBackOnItsLane) {
  EngineHarness h;
  TrafficCar* car = CarAt("Waiting", 1, 1, 30);
  car->cruiseSpeed = 0;
  h.StepFrames(10, 1.0 / 60);
  const Vector3 lane = car->transform().position();
  const auto stamp = car->transform().changeStamp();
  h.StepFrames(10, 1.0 / 60);
  EXPECT_EQ(car->transform().changeStamp(), stamp) << "standing still writes nothing";
  car->transform().setPosition(lane + Vector3{0, 0, 30});
  h.Step(1.0 / 60);
  EXPECT_EQ(car->transform().position(), lane);
}

}  // namespace
}  // namespace cc
