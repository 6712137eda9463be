// Traffic at a crossing and around the player's car: cars arriving from every side at once all
// get through, even with a car queued behind one of them; and a traffic car stops for the
// player's car that stands beside or across its lane, not only for its middle straight ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "city/traffic/traffic_car.h"
#include "city/traffic/traffic_system.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

constexpr double kFrame = 1.0 / 30;

TrafficCar* Car(TrafficSystem& roads, const char* name, int i, int j, int dx, int dz, float along) {
  auto* car = GameObject::Create(name)->AddComponent<TrafficCar>();
  car->JoinTraffic(roads);
  car->Place(i, j, dx, dz, along);
  return car;
}

TEST(TrafficCrossing, FourCarsArrivingAtOnceAndOneQueuedBehindAllGetThroughInTime) {
  EngineHarness h;
  auto* roads = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
  // Each 7 m short of the crossing (2, 2), coming from the north, west, east and south. The car
  // queued behind the western one is made before it, so it is asked before it once the crossing
  // is free again.
  std::vector<TrafficCar*> cars;
  cars.push_back(Car(*roads, "North", 2, 3, 0, -1, 88));
  cars.push_back(Car(*roads, "Queued", 1, 2, 1, 0, 80));
  cars.push_back(Car(*roads, "West", 1, 2, 1, 0, 88));
  cars.push_back(Car(*roads, "East", 3, 2, -1, 0, 88));
  cars.push_back(Car(*roads, "South", 2, 1, 0, 1, 88));
  std::vector<bool> entered(cars.size(), false), through(cars.size(), false);
  int frames = 0;
  constexpr int kBound = static_cast<int>(40 / kFrame);
  for (; frames < kBound; ++frames) {
    h.Step(kFrame);
    bool all = true;
    for (std::size_t k = 0; k < cars.size(); ++k) {
      entered[k] = entered[k] || cars[k]->inCrossing();
      through[k] = through[k] || (entered[k] && !cars[k]->inCrossing());
      all = all && through[k];
    }
    for (std::size_t a = 0; a < cars.size(); ++a)
      for (std::size_t b = a + 1; b < cars.size(); ++b)
        ASSERT_GT(Vector3::Distance(cars[a]->transform().position(), cars[b]->transform().position()), 2.5f)
            << cars[a]->gameObject().name() << " and " << cars[b]->gameObject().name() << " meet after " << frames << " frames";
    if (all) break;
  }
  for (std::size_t k = 0; k < cars.size(); ++k) EXPECT_TRUE(through[k]) << cars[k]->gameObject().name() << " never got through";
  EXPECT_LT(frames, kBound);
}

// The player's car standing near a traffic car that waits to drive east along the road z = 100,
// in its lane 2.5 m south of the centreline.
TEST(TrafficCrossing, ATrafficCarStaysForThePlayersCarBesideOrAcrossItsLaneButNotInTheOtherLane) {
  struct Case {
    const char* what;
    float ahead, north;  // the player's car's middle from the traffic car's
    Vector3 facing;
    float maxMove;  // metres the traffic car may still creep up; negative: it drives on
  } const cases[] = {
      {"beside, edging into its lane", -0.5f, 1.7f, Vector3::Right(), 0.3f},
      {"across the lane ahead, its middle in the other lane", 9, 3.0f, Vector3::Back(), 3},
      {"beside in the middle of the road, clear of its lane", 1, 2.3f, Vector3::Right(), -1},
      {"straight ahead in the lane", 12, 0, Vector3::Right(), 5},
      {"oncoming in the other lane", 3, 5, Vector3::Left(), -1},
  };
  for (const Case& c : cases) {
    EngineHarness h;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().setPosition({150, -0.5f, 100});
    ground->AddComponent<BoxCollider>()->setSize({200, 1, 60});
    auto* roads = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
    TrafficCar* traffic = Car(*roads, "Traffic", 1, 1, 1, 0, 30);
    const Vector3 start = traffic->transform().position();
    VehicleKit::Get().AddCar(*BuildCar(), "Player");
    const Vector3 place = start + Vector3{c.ahead, 0, c.north};
    CarController* player =
        VehicleKit::Get().SpawnCar(0, {place.x, 0.1f, place.z}, Quaternion::LookRotation(c.facing), true, true, true);
    ASSERT_NE(player, nullptr);
    h.StepFrames(static_cast<int>(4 / kFrame), kFrame);
    const float moved = traffic->transform().position().x - start.x;
    if (c.maxMove >= 0) {
      EXPECT_LT(traffic->speed, 0.5f) << c.what;
      EXPECT_LT(moved, c.maxMove) << c.what;
    } else {
      EXPECT_GT(traffic->speed, 0.8f * traffic->cruiseSpeed) << c.what;
    }
  }
}

}  // namespace
}  // namespace cc
