// The courier work in the map: points spread over the city on the navigation mesh, traffic as
// many as the setting asks that keeps to its lanes and keeps moving, hazards and coins, and the
// player's car fitted with the cycle, the odometer and its volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "courier/car_odometer.h"
#include "courier/courier_wander.h"
#include "courier/crash_detect.h"
#include "courier/dirt_collision.h"
#include "courier/money_adder.h"
#include "courier/score_manager.h"
#include "platform/input/input.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/physics/physics.h"
#include "platform/render/decal.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_text.h"
#include "platform/base/text.h"
#include "presentation/minimap.h"
#include "platform/vehicle/vehicle_kit.h"
#include "city/city_layout.h"
#include "courier/courier_target_view.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "city/traffic/traffic_car.h"

namespace cc {
namespace {

void OpenMap(EngineHarness& h) {
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMap));
  h.StepFrames(2, 0.02);
}

TEST(MapCourier, PointsLieOnTheRoadsAllOverTheCityAndThePlayersCarIsFittedForTheJob) {
  EngineHarness h;
  OpenMap(h);
  const CityLayout city;
  for (const char* parentName : {"GivePoints", "DeliveryPoints"}) {
    GameObject* parent = GameObject::Find(parentName);
    ASSERT_NE(parent, nullptr) << parentName;
    ASSERT_GE(parent->transform().childCount(), 30) << parentName;
    float minX = 1e9f, maxX = -1e9f;
    for (int k = 0; k < parent->transform().childCount(); ++k) {
      const Vector3 at = parent->transform().GetChild(k)->position();
      EXPECT_TRUE(city.OnRoad(at, 1)) << parentName << " " << k;
      Vector3 onMesh;
      EXPECT_TRUE(NavMeshQueries::SamplePosition(at, 1.0f, onMesh)) << parentName << " " << k;
      minX = std::min(minX, at.x);
      maxX = std::max(maxX, at.x);
    }
    EXPECT_GE(maxX - minX, 600) << "spread over the city";
  }

  CarController* car = VehicleRegistry::Instance()->activePlayerVehicle.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject().tag(), "PlayerN");
  auto* cycle = FindObjectOfType<CourierWander>();
  ASSERT_NE(cycle, nullptr);
  h.Step(0.02);
  EXPECT_EQ(cycle->transform().position(), car->transform().position()) << "the cycle rides on the driven car";
  EXPECT_NE(car->gameObject().GetComponentInChildren<CarOdometer>(), nullptr);
  auto* score = car->gameObject().GetComponentInChildren<ScoreManager>();
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->_player, car);
  EXPECT_EQ(car->gameObject().GetComponentInChildren<CrashDetect>()->scoreManager, score);
  EXPECT_NE(car->gameObject().GetComponentInChildren<DirtCollision>()->selfObject, nullptr);
  for (Collider* collider : car->gameObject().GetComponentsInChildren<Collider>())
    if (!collider->isTrigger()) {
      EXPECT_EQ(collider->gameObject().tag(), "PlayerN");
    }

  // The HUD finds the cycle after its set-up wait, and the first offer follows.
  h.StepSeconds(5.5, 0.05);
  ASSERT_NE(FindObjectOfType<MoneyAdder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<MoneyAdder>()->courrierOurs, cycle);
  EXPECT_TRUE(cycle->offerShowing());

  // Enter takes the order, Backspace cancels it; the notice goes again after a moment.
  InputSystem& keys = h.engine().System<InputSystem>();
  keys.KeyDown(KeyCode::Return);
  h.Step(0.05);
  keys.KeyUp(KeyCode::Return);
  EXPECT_TRUE(cycle->orderAccepted);
  h.Step(0.05);
  keys.KeyDown(KeyCode::Backspace);
  h.Step(0.05);
  keys.KeyUp(KeyCode::Backspace);
  EXPECT_FALSE(cycle->orderAccepted);
  GameObject* cancelled = FindObjectOfType<MoneyAdder>()->DeliveryOtmena.get();
  ASSERT_NE(cancelled, nullptr);
  EXPECT_TRUE(cancelled->activeSelf());
  h.StepSeconds(3, 0.05);
  EXPECT_FALSE(cancelled->activeSelf());
  EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Obstacle").empty());
  GameObject* coin = GameObject::Find("Coin_0");
  ASSERT_NE(coin, nullptr);
  // The coin's face turns; the coin, carrying its trigger, stands still for the physics.
  const auto coinStamp = coin->transform().changeStamp();
  Transform* face = coin->transform().Find("Face");
  ASSERT_NE(face, nullptr);
  const Quaternion faceBefore = face->rotation();
  h.StepFrames(3, 0.05);
  EXPECT_EQ(coin->transform().changeStamp(), coinStamp);
  EXPECT_GT(Quaternion::Angle(faceBefore, face->rotation()), 1.0f);
}

CarController* DrivenCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// The direction of the lane that passes over `at` (a point beside a road's centreline), as the
// traffic drives it: the point lies on the right of it.
Vector3 LaneDirectionThrough(const CityLayout& city, Vector3 at) {
  const float offX = std::remainder(at.z, city.blockPitch);  // beside a road along x
  const float offZ = std::remainder(at.x, city.blockPitch);  // beside a road along z
  if (std::fabs(offX) < std::fabs(offZ)) return offX < 0 ? Vector3{1, 0, 0} : Vector3{-1, 0, 0};
  return offZ > 0 ? Vector3{0, 0, 1} : Vector3{0, 0, -1};
}

void PutCar(CarController& car, Vector3 at, Vector3 heading, float speed) {
  car.rigidbody()->Teleport({at.x, 0.6f, at.z}, Quaternion::LookRotation(heading));
  car.rigidbody()->setVelocity(heading * speed);
  car.rigidbody()->setAngularVelocity({});
}

// A car driven along the lanes meets what the courier work puts on them: it takes the coins it
// drives over, and one that stops on a pick-up or delivery pad is served there.
TEST(MapCourier, CoinsAndPadsLieOnTheLanesWhereACarDrivenAlongThemReachesThem) {
  EngineHarness h;
  PlayerPrefs::SetInt("TrfkCount", 1);  // the lanes to themselves
  OpenMap(h);
  h.StepFrames(20, 0.02);
  CarController* car = DrivenCar();
  ASSERT_NE(car, nullptr);
  const CityLayout city;

  GameObject* coins = GameObject::Find("Coins");
  ASSERT_NE(coins, nullptr);
  std::vector<Ref<GameObject>> sample;
  for (int k = 0; k < coins->transform().childCount(); k += 7) sample.emplace_back(&coins->transform().GetChild(k)->gameObject());
  ASSERT_GE(sample.size(), 4u);
  for (const Ref<GameObject>& coin : sample) {
    const Vector3 at = coin->transform().position();
    const Vector3 heading = LaneDirectionThrough(city, at);
    PutCar(*car, at - heading * 14, heading, 10);
    h.StepFrames(125, 0.02);
    EXPECT_FALSE(coin) << "a car along the lane takes the coin at " << at.x << ", " << at.z;
  }

  auto* cycle = FindObjectOfType<CourierWander>();
  ASSERT_NE(cycle, nullptr);
  for (const char* parentName : {"GivePoints", "DeliveryPoints"}) {
    Transform& points = GameObject::Find(parentName)->transform();
    for (int k = 0; k < points.childCount(); k += 9) {
      const Vector3 pad = points.GetChild(k)->position();
      const Vector3 heading = LaneDirectionThrough(city, pad);
      // On the lane's centreline, and the whole pad on the road.
      const bool alongX = heading.x != 0;
      const float fromCentre = std::remainder(alongX ? pad.z : pad.x, city.blockPitch);
      EXPECT_NEAR(std::fabs(fromCentre), 2.5f, 0.01f) << parentName << " " << k;
      EXPECT_LE(std::fabs(fromCentre) + 1.8f, city.roadWidth / 2) << parentName << " " << k;

      // The car pulls up with its nose over the pad and stays there.
      const bool delivery = std::string(parentName) == "DeliveryPoints";
      cycle->orderAccepted = true;
      cycle->hasPackage = delivery;
      cycle->currentTarget = pad;
      PutCar(*car, pad - heading * 3.2f, heading, 0);
      h.StepFrames(10, 0.02);
      if (delivery) {
        EXPECT_FALSE(cycle->orderAccepted) << "delivered at the pad at " << pad.x << ", " << pad.z;
      } else {
        EXPECT_TRUE(cycle->hasPackage) << "picked up at the pad at " << pad.x << ", " << pad.z;
      }
      cycle->DeclineOrder();
      h.StepFrames(2, 0.02);
    }
  }
}

TEST(MapCourier, AnOrderGoesOnInTheNextCarThePlayerTakes) {
  EngineHarness h;
  OpenMap(h);
  h.StepSeconds(5.5, 0.05);
  auto* cycle = FindObjectOfType<CourierWander>();
  FindObjectOfType<MoneyAdder>()->OnAcceptPressed();
  ASSERT_TRUE(cycle->orderAccepted);
  const CityLayout city;
  const Vector3 elsewhere = city.RoadAlongXMidpoint(2, 2) + Vector3{0, 0.3f, 0};
  CarController* next = VehicleKit::Get().SpawnCar(1, elsewhere, Quaternion::Identity(), true, true, true);
  ASSERT_NE(next, nullptr);
  h.StepFrames(2, 0.02);
  EXPECT_TRUE(cycle->orderAccepted);
  EXPECT_LT(Vector3::Distance(cycle->transform().position(), next->transform().position()), 0.01f);
  EXPECT_EQ(next->gameObject().tag(), "PlayerN");
  EXPECT_NE(next->gameObject().GetComponentInChildren<ScoreManager>(), nullptr) << "the new car is fitted too";
  EXPECT_EQ(FindObjectOfType<MoneyAdder>()->courrierOurs, cycle);
}

TEST(MapCourier, TheTrafficAmountFollowsTheStoredSettingWithinItsRange) {
  const struct {
    bool stored;
    int value;
    int cars;
  } cases[] = {{false, 0, 20}, {true, 0, 1}, {true, 7, 7}, {true, 150, 100}};
  for (const auto& c : cases) {
    EngineHarness h;
    if (c.stored) PlayerPrefs::SetInt("TrfkCount", c.value);
    OpenMap(h);
    EXPECT_EQ(static_cast<int>(FindObjectsOfType<TrafficCar>().size()), c.cars) << c.value;
    for (TrafficCar* car : FindObjectsOfType<TrafficCar>()) EXPECT_EQ(car->gameObject().tag(), "Traffic");
  }
}

TEST(MapCourier, TrafficDrivesItsLanesAndKeepsMoving) {
  EngineHarness h;
  PlayerPrefs::SetInt("TrfkCount", 60);
  OpenMap(h);
  const CityLayout city;
  std::vector<TrafficCar*> cars = FindObjectsOfType<TrafficCar>();
  ASSERT_EQ(cars.size(), 60u);
  std::vector<Vector3> last;
  for (TrafficCar* car : cars) last.push_back(car->transform().position());
  std::vector<float> travelled(cars.size(), 0.0f);
  for (int second = 0; second < 60; ++second) {
    h.StepFrames(10, 0.1);
    for (std::size_t k = 0; k < cars.size(); ++k) {
      const Vector3 at = cars[k]->transform().position();
      travelled[k] += Vector3::Distance(at, last[k]);
      last[k] = at;
      ASSERT_TRUE(city.OnRoad(at, 0.5f)) << "car " << k << " left the road at " << at.x << ", " << at.z;
      // Outside crossings a car is on the right-hand lane of its heading.
      if (!cars[k]->inCrossing()) {
        const Vector3 h2 = cars[k]->heading();
        const float across = std::fabs(h2.x) > 0.5f ? at.z : at.x;
        const float nearest = std::round(across / city.blockPitch) * city.blockPitch;
        EXPECT_NEAR(std::fabs(across - nearest), 2.5f, 0.05f) << "car " << k;
      }
    }
    // No two traffic cars sit in each other.
    for (std::size_t a = 0; a < cars.size(); ++a)
      for (std::size_t b = a + 1; b < cars.size(); ++b)
        EXPECT_GT(Vector3::Distance(cars[a]->transform().position(), cars[b]->transform().position()), 2.5f)
            << a << " and " << b << " after " << second << " s";
  }
  int moving = 0;
  for (float distance : travelled) moving += distance > 200 ? 1 : 0;
  EXPECT_GE(moving, 55) << "a minute of driving takes nearly every car a few blocks on";
}

// The status line names the leg and the metres left, and follows both as they change; the
// beacon and the minimap marker show only while an enabled cycle has an order under way.
TEST(MapCourier, TheTargetViewsFollowTheOrderUnderWay) {
  EngineHarness h;
  OpenMap(h);
  auto* cycle = FindObjectOfType<CourierWander>();
  auto* map = FindObjectOfType<Minimap>();
  auto* view = FindObjectOfType<CourierTargetView>();
  ASSERT_TRUE(cycle != nullptr && map != nullptr && view != nullptr && view->beacon && view->statusText);
  const GameObject* beacon = view->beacon.get();
  const Text& status = *view->statusText;
  h.StepSeconds(5.5, 0.05);
  ASSERT_TRUE(cycle->offerShowing());
  cycle->AcceptOrder();

  auto expectShown = [&](const char* leg, float metres, const char* step) {
    cycle->currentTarget = cycle->transform().position() + Vector3{metres, 0, 0};
    h.Step(0.02);
    const float left = Vector3::Distance(cycle->transform().position(), cycle->currentTarget);
    EXPECT_EQ(status.text, std::string(leg) + " — " + FormatNumber(std::round(left), "N0") + " м") << step;
    EXPECT_TRUE(beacon->activeSelf()) << step;
    ASSERT_TRUE(map->target().has_value()) << step;
    EXPECT_EQ(*map->target(), cycle->currentTarget) << step;
  };
  expectShown("Заберите посылку", 120, "to the pick-up");
  expectShown("Заберите посылку", 80, "nearer the pick-up");
  cycle->hasPackage = true;
  expectShown("Доставьте посылку", 80, "same distance, next leg");
  expectShown("Доставьте посылку", 430, "to the delivery");

  cycle->setEnabled(false);
  h.Step(0.02);
  EXPECT_TRUE(status.text.empty()) << "a switched-off cycle has no order to show";
  EXPECT_FALSE(beacon->activeSelf());
  EXPECT_FALSE(map->target().has_value());
  cycle->setEnabled(true);
  expectShown("Доставьте посылку", 60, "switched on again");
}

TEST(MapCourier, TheDirtMarkShowsWhileTheCarsDirtDecalIsOn) {
  EngineHarness h;
  OpenMap(h);
  CarController* car = VehicleRegistry::Instance()->activePlayerVehicle.get();
  ASSERT_NE(car, nullptr);
  auto* dirt = car->gameObject().GetComponentInChildren<DirtCollision>();
  ASSERT_TRUE(dirt != nullptr && dirt->selfObject);
  GameObject& mark = dirt->selfObject->gameObject();
  const std::vector<MeshRenderer*> splashes = mark.GetComponentsInChildren<MeshRenderer>(true);
  ASSERT_EQ(splashes.size(), 5u);
  for (const bool dirty : {true, false, true}) {
    dirt->selfObject->setEnabled(dirty);
    h.Step(0.02);
    for (const MeshRenderer* splash : splashes) EXPECT_EQ(splash->enabled(), dirty) << (dirty ? "dirty" : "clean");
  }
}

}  // namespace
}  // namespace cc
