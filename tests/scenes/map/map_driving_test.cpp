// Driving on the map: the barriers hold a car at the city's edge, a fallen or overturned car
// goes back to a road after its moment and R does it at once, the instruments follow the car,
// Esc stops the game's time, C steps the camera views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/time.h"
#include "platform/desktop/ui_layout.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "presentation/camera_view_cycler.h"
#include "presentation/car_recovery.h"
#include "presentation/driving_hud.h"
#include "presentation/pause_menu.h"
#include "city/city_edges.h"
#include "city/city_layout.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/drawn_screen.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Plays the map scene frame by frame at this fixed step, so 50 frames are one second of game time.
// Each test opens the map, takes the player's car from the vehicle registry, then presses keys or
// moves the car's rigidbody directly, steps, and reads the outcome from the car, the HUD texts,
// the recovery counter or the drawn rectangles. A change shows only after a step, so every check
// on the instruments, the camera or the minimap comes after one.
constexpr double kStep = 0.02;

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// Registers scenes and cars before loading, then runs 25 frames, half a second, so that the car
// exists. It checks with EXPECT because gtest's ASSERT macros work only in functions returning
// void. The car belongs to the loaded scene, so the reference must not be used after another scene
// is loaded.
CarController& OpenMap(EngineHarness& h) {
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  EXPECT_TRUE(h.LoadScene(scene_names::kMap));
  h.StepFrames(25, kStep);
  CarController* car = PlayerCar();
  EXPECT_NE(car, nullptr);
  return *car;
}

// The key is down for one frame and up for the next, so two taps in a row count as two presses. A
// tap therefore also moves the game on by 0.04 s.
void Tap(EngineHarness& h, KeyCode key) {
  h.engine().System<InputSystem>().KeyDown(key);
  h.Step(kStep);
  h.engine().System<InputSystem>().KeyUp(key);
  h.Step(kStep);
}

TEST(MapDriving, FullThrottleIntoTheEdgeEndsAtTheBarrier) {
  EngineHarness h;
  CarController& car = OpenMap(h);
  h.engine().System<InputSystem>().KeyDown(KeyCode::W);
  h.StepFrames(2000, kStep);  // 40 s east in the van: far past the city's end without a wall
  const Vector3 at = car.transform().position();
  const CityBounds bounds = DrivableBounds(CityLayout{});
  EXPECT_LT(at.x, bounds.max + 1) << "stopped at the east barrier";
  // The lower bound rules out a car that never moved or got stuck on the way, which would pass the
  // check above.
  EXPECT_GT(at.x, bounds.max - 30) << "having driven up to it";
  EXPECT_GT(at.y, -1.0f) << "still on the ground";
}

TEST(MapDriving, AFallenOrOverturnedCarGoesBackToTheNearestRoadAfterItsMoment) {
  struct Case {
    const char* what;
    Vector3 offset;
    Quaternion rotation;
  };
  // All three cases face along +x. The first is level but 30 below the start; the others are
  // lifted by 1 and rolled by 180 or 90 degrees.
  const Case cases[] = {{"below the world", {0, -30, 0}, Quaternion::LookRotation(Vector3::Right())},
                        {"on its roof", {0, 1, 0}, Quaternion::Euler(0, 90, 180)},
                        {"on its side", {0, 1, 0}, Quaternion::Euler(0, 90, 90)}};
  for (const Case& c : cases) {
    // A fresh harness for each case starts the recovery counter at zero and puts the car back at
    // its spawn.
    EngineHarness h;
    CarController& car = OpenMap(h);
    auto* recovery = FindObjectOfType<CarRecovery>();
    ASSERT_NE(recovery, nullptr);
    const Vector3 start = car.transform().position();
    car.rigidbody()->Teleport(start + c.offset, c.rotation);
    // Speed kept from before the move would carry the car away from the start point that is
    // compared below.
    car.rigidbody()->setVelocity({});
    h.StepFrames(50, kStep);  // 1 s: not yet
    EXPECT_EQ(recovery->recoveries(), 0) << c.what;
    h.StepFrames(75, kStep);  // past the 2 s moment
    // 125 frames have passed, 2.5 s in all. Exactly one recovery also means the car was not put
    // back a second time straight away.
    EXPECT_EQ(recovery->recoveries(), 1) << c.what;
    const Vector3 at = car.transform().position();
    EXPECT_TRUE(CityLayout{}.OnRoad(at, 0.5f)) << c.what << " at " << at.x << ", " << at.z;
    EXPECT_GT(car.transform().up().y, 0.9f) << c.what << ": upright";
    // Heights are set to zero on both sides so that only the distance over the ground counts.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {start.x, 0, start.z}), 5.0f) << c.what << ": where it left the road";
    EXPECT_TRUE(h.HasLog("CarRecovery: the car is back on the road")) << c.what;
  }
}

// The car held on a pavement while the fly camera goes a kilometre away: what it stands on
// keeps its collider, so it neither drops through the city nor is put back on a road.
TEST(MapDriving, AFreeCameraFlownFarAwayLeavesTheHeldCarStandingOnThePavement) {
  EngineHarness h;
  CarController& car = OpenMap(h);
  const CityLayout city;
  // From the crossing, 30 along the road that runs in z and 8 to its side, which the next check
  // confirms is off the road.
  const Vector3 pavement = city.Crossing(1, 1) + Vector3{8, 0, 30};
  ASSERT_FALSE(city.OnRoad(pavement));
  car.rigidbody()->Teleport(pavement + Vector3{0, 1.2f, 0}, Quaternion::Identity());
  car.rigidbody()->setVelocity({});
  // The car is released 1.2 above the pavement and gets 2 s to settle; its resting place is what
  // the later checks compare with.
  h.StepFrames(100, kStep);
  const Vector3 standing = car.transform().position();
  ASSERT_LT(Vector3::Distance({standing.x, 0, standing.z}, {pavement.x, 0, pavement.z}), 1.0f);
  ASSERT_GT(standing.y, -0.5f) << "resting on the pavement";

  Tap(h, KeyCode::V);
  GameObject* fly = GameObject::Find("FlyCamera");
  ASSERT_NE(fly, nullptr);
  ASSERT_TRUE(fly->activeSelf());
  // Only the camera moves. The car stays behind, a kilometre from the view.
  fly->transform().setPosition(standing + Vector3{1000, 60, 0});
  h.StepFrames(250, kStep);  // 5 s: ten culling checks
  const Vector3 at = car.transform().position();
  EXPECT_NEAR(at.y, standing.y, 0.3f);
  EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {standing.x, 0, standing.z}), 0.5f);
  // Without this count, a car that fell and was then put back could be mistaken for one that never
  // moved.
  EXPECT_EQ(FindObjectOfType<CarRecovery>()->recoveries(), 0);
}

TEST(MapDriving, TheResetKeyPutsAStuckCarOnTheRoadAtOnceAndPausedTimeHoldsIt) {
  EngineHarness h;
  CarController& car = OpenMap(h);
  // Pushed off the road onto a pavement block, nose into a building.
  const Vector3 block = CityLayout{}.Crossing(1, 1) + Vector3{30, 0.6f, 30};
  car.rigidbody()->Teleport(block, car.transform().rotation());
  h.Step(kStep);
  Tap(h, KeyCode::R);
  const Vector3 at = car.transform().position();
  EXPECT_TRUE(CityLayout{}.OnRoad(at, 0.5f)) << at.x << ", " << at.z;
  EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {block.x, 0, block.z}), 40.0f) << "the nearest road, not the spawn";

  auto* pause = FindObjectOfType<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  GameObject* panel = pause->panel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  Tap(h, KeyCode::Escape);
  EXPECT_TRUE(pause->paused());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const float clock = Time::time();
  // Thirty below the ground would bring a recovery after 2 s of running time. The 200 frames here
  // would make 4 s, yet the count must stay at the one made by R.
  car.rigidbody()->Teleport(at + Vector3{0, -30, 0}, car.transform().rotation());
  h.StepFrames(200, kStep);
  EXPECT_EQ(Time::time(), clock) << "the game's clock stands";
  EXPECT_EQ(FindObjectOfType<CarRecovery>()->recoveries(), 1) << "nothing happens while paused";
  Tap(h, KeyCode::Escape);
  EXPECT_FALSE(pause->paused());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());

  // Pausing again makes the menu button work from a stopped clock, which is what the last check on
  // the time scale needs.
  Tap(h, KeyCode::Escape);
  GameObject::Find("PauseMenuButton")->GetComponent<Button>()->Click();
  h.StepFrames(3, kStep);
  // The map is gone by now, so car, pause and panel must not be used from here on.
  EXPECT_EQ(SceneManager::ActiveSceneName(), scene_names::kMainMenu);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the menu is not left frozen";
}

TEST(MapDriving, InstrumentsFollowTheCarAndTheCameraKeyStepsThroughThreeViews) {
  EngineHarness h;
  CarController& car = OpenMap(h);
  h.StepFrames(100, kStep);  // settled on its springs
  const Text* speed = GameObject::Find("Speed")->GetComponent<Text>();
  const Text* gear = GameObject::Find("Gear")->GetComponent<Text>();
  const Text* fuel = GameObject::Find("Fuel")->GetComponent<Text>();
  EXPECT_EQ(speed->text, "0 км/ч");
  EXPECT_EQ(gear->text, "N");
  EXPECT_EQ(fuel->text, "Топливо 100%");
  h.engine().System<InputSystem>().KeyDown(KeyCode::W);
  h.StepFrames(150, kStep);
  // The speed after 3 s of throttle is not known beforehand, so the text is compared with the
  // HUD's own label for the car. The next check rules out that both simply show zero.
  EXPECT_EQ(speed->text, DrivingHud::SpeedLabel(car));
  EXPECT_NE(speed->text, "0 км/ч");
  // currentGear counts from zero: gear 0 is shown as 1.
  EXPECT_EQ(gear->text, std::to_string(car.currentGear + 1));
  car.fuelTank = car.fuelTankCapacity / 4;
  h.Step(kStep);
  EXPECT_EQ(fuel->text, "Топливо 25%");

  auto* views = FindObjectOfType<CameraViewCycler>();
  auto* camera = FindObjectOfType<CarCamera>();
  ASSERT_NE(views, nullptr);
  ASSERT_NE(camera, nullptr);
  // Taken before the first press, as the measure for the farther view.
  const float chase = camera->distance;
  Tap(h, KeyCode::C);
  EXPECT_EQ(views->view(), CameraView::FarChase);
  EXPECT_GT(camera->distance, chase);
  Tap(h, KeyCode::C);
  EXPECT_EQ(views->view(), CameraView::Bonnet);
  EXPECT_LT(Vector3::Distance(camera->transform().position(), car.transform().position()), 2.5f) << "on the car";
  // A dot product above 0.99 allows about 8 degrees between the two directions.
  EXPECT_GT(Vector3::Dot(camera->transform().forward(), car.transform().forward()), 0.99f) << "looking ahead";
  Tap(h, KeyCode::C);
  EXPECT_EQ(views->view(), CameraView::Chase);
  // The third press wraps round to the first view, which also has to clear the bonnet flag.
  EXPECT_FALSE(camera->bonnetView);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(MapDriving, TheInstrumentsAndMinimapKeepToTheCornersAtTwoWindowSizes) {
  EngineHarness h;
  CarController& car = OpenMap(h);
  for (const auto& size : {std::pair{1280, 720}, std::pair{800, 500}}) {
    Screen::SetResolution(size.first, size.second);
    h.StepFrames(2, kStep);
    const std::string at = std::to_string(size.first) + "x" + std::to_string(size.second);
    ScreenRect instruments, minimap;
    for (const UiDrawItem& item : CollectUiDrawItems(size.second)) {
      if (item.widget->gameObject().name() == "Instruments") instruments = item.rect;
      if (item.widget->gameObject().name() == "Minimap") minimap = item.rect;
    }
    const float w = static_cast<float>(size.first), hgt = static_cast<float>(size.second);
    // The smaller of the two ratios sets the scale. At 800x500 they are 0.625 and 0.694, so the
    // margin is 16 * 0.625 = 10 pixels, and the minimap's gap below is 44 * 10 / 16 = 27.5.
    const float edge = 16 * std::min(w / 1280, hgt / 720);  // the canvas scales with the window
    EXPECT_GT(instruments.width, 0) << at;
    EXPECT_NEAR(instruments.xMin + instruments.width, w - edge, 1) << at << ": on the right edge";
    EXPECT_NEAR(instruments.yMin + instruments.height, hgt - edge, 1) << at << ": on the bottom edge";
    EXPECT_NEAR(minimap.xMin, edge, 1) << at << ": minimap on the left edge";
    EXPECT_NEAR(minimap.yMin + minimap.height, hgt - 44 * edge / 16, 1) << at << ": near the bottom";
    EXPECT_FALSE(instruments.Overlaps(minimap)) << at;
    const ScreenRect carRect = test::OnScreen(car.gameObject(), size.first, size.second);
    // A car out of view would overlap nothing, so it must be on screen for the two checks below to
    // mean anything.
    EXPECT_GT(carRect.width, 0) << at;
    EXPECT_FALSE(instruments.Overlaps(carRect)) << at << ": the instruments leave the car free";
    EXPECT_FALSE(minimap.Overlaps(carRect)) << at << ": the minimap leaves the car free";
  }
}

}  // namespace
}  // namespace cc

#include "courier/courier_wander.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/ui_image.h"
#include "presentation/minimap.h"

namespace cc {
namespace {

TEST(MapDriving, TheMinimapMarksTheCourierTargetOnlyWhileAnOrderIsUnderWay) {
  EngineHarness h;
  OpenMap(h);
  auto* map = FindObjectOfType<Minimap>();
  ASSERT_NE(map, nullptr);
  GameObject* marker = map->targetMarker->gameObject().activeSelf() ? &map->targetMarker->gameObject() : nullptr;
  EXPECT_EQ(marker, nullptr) << "no order, no target";
  auto* order = FindObjectOfType<CourierWander>();
  ASSERT_NE(order, nullptr);
  // At most 600 steps, or 12 s, so a missing offer fails at the ASSERT below instead of looping
  // for ever.
  for (int i = 0; i < 600 && !order->offerShowing(); ++i) h.Step(kStep);  // the first offer comes after 5 s
  ASSERT_TRUE(order->offerShowing());
  order->AcceptOrder();
  h.StepFrames(2, kStep);
  ASSERT_TRUE(order->HasTarget());
  ASSERT_TRUE(map->target().has_value());
  EXPECT_EQ(*map->target(), order->currentTarget);
  EXPECT_TRUE(map->targetMarker->gameObject().activeSelf());
  // The marker is placed by its anchor, so MapPoint gives a position as a fraction of the map and
  // not in pixels.
  EXPECT_EQ(*map->targetMarker->anchorMin, map->MapPoint(order->currentTarget));
}


TEST(MapDriving, TheMinimapRouteFollowsTheOrderAndTheCarArrowItsHeading) {
  EngineHarness h;
  CarController& car = OpenMap(h);
  auto* map = FindObjectOfType<Minimap>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->routeLine);
  EXPECT_FALSE(map->routeLine->gameObject().activeSelf()) << "no order, no route";
  auto* order = FindObjectOfType<CourierWander>();
  for (int i = 0; i < 600 && !order->offerShowing(); ++i) h.Step(kStep);
  order->AcceptOrder();
  // Twenty frames are 0.4 s.
  h.StepFrames(20, kStep);  // the route is drawn on its next redraw
  ASSERT_TRUE(map->routeLine->gameObject().activeSelf());
  // Both names refer to the live lists, so they are compared without a step in between, which
  // could redraw the route.
  const std::vector<Vector2>& drawn = map->routeLine->points;
  const std::vector<Vector3>& route = order->lineRenderer->positions();
  ASSERT_GE(route.size(), 2u);
  ASSERT_EQ(drawn.size(), route.size());
  for (std::size_t i = 0; i < route.size(); ++i) EXPECT_EQ(drawn[i], map->MapPoint(route[i])) << i;
  const Vector2 end = drawn.back() - map->MapPoint(order->currentTarget);
  // Map points are fractions of the map, so 0.02 is two percent of its width.
  EXPECT_LT(std::hypot(end.x, end.y), 0.02f) << "it ends at the target";

  const Image* arrow = map->carMarker->GetComponent<Image>();
  ASSERT_NE(arrow, nullptr);
  ASSERT_FALSE(arrow->points.empty()) << "an arrow, not a dot";
  const struct {
    Vector3 facing;
    float degrees;
  } headings[] = {{Vector3::Forward(), 0}, {Vector3::Right(), 90}, {Vector3::Back(), 180}, {Vector3::Left(), -90}};
  for (const auto& heading : headings) {
    car.rigidbody()->Teleport(car.transform().position(), Quaternion::LookRotation(heading.facing));
    h.Step(kStep);
    // The remainder removes full turns: an arrow at 270 for the left heading gives 270 - (-90) =
    // 360, which becomes 0.
    const float turned = std::remainder(arrow->rotation - heading.degrees, 360.0f);
    EXPECT_NEAR(turned, 0, 3) << heading.degrees;
  }
}

// The roads the minimap draws, read back into the city: every road of the city is drawn where it
// runs, nothing else is, and the roads and markers stay a few pixels wide in a small window.
TEST(MapDriving, TheMinimapDrawsTheCitysRoadsWhereTheyRunAtEveryWindowSize) {
  EngineHarness h;
  OpenMap(h);
  auto* map = FindObjectOfType<Minimap>();
  ASSERT_NE(map, nullptr);
  // The corners of one drawn road, taken from its anchors and so in the same fractions that
  // MapPoint returns.
  struct Strip {
    Vector2 min, max;
  };
  std::vector<Strip> strips;
  for (const RectTransform* rect : map->gameObject().GetComponentsInChildren<RectTransform>(true))
    if (rect->gameObject().name().starts_with("MapRoad")) strips.push_back({*rect->anchorMin, *rect->anchorMax});
  const CityLayout city;
  ASSERT_EQ(strips.size(), 2u * static_cast<std::size_t>(city.RoadsPerAxis()));
  const Vector2 span = map->worldMax - map->worldMin;
  auto drawnAsRoad = [&](Vector3 world) {
    const Vector2 at = map->MapPoint(world);
    for (const Strip& strip : strips)
      if (at.x >= strip.min.x && at.x <= strip.max.x && at.y >= strip.min.y && at.y <= strip.max.y) return true;
    return false;
  };
  // Turns a fraction of the map back into world units. It measures along x, so the first strip
  // found has to be a road running along z.
  const float drawnWidth = (strips.front().max.x - strips.front().min.x) * span.x;
  // Half of the extra width lies on each side, plus 0.5 of tolerance. A strip 16 wide for a road
  // of 12 would give 2 + 0.5 = 2.5; one no wider than the road gives 0.5.
  const float widened = std::max(0.0f, (drawnWidth - city.roadWidth) / 2) + 0.5f;
  int roadPoints = 0;
  // The map's bounds are two-dimensional, and their y holds the world's z.
  for (float x = map->worldMin.x + 1.5f; x < map->worldMax.x; x += 3.7f)
    for (float z = map->worldMin.y + 1.5f; z < map->worldMax.y; z += 3.7f) {
      const Vector3 point{x, 0, z};
      // The positive margin leaves out the outermost 0.5 of a road, so points right on its edge
      // need not be drawn.
      const bool road = city.OnRoad(point, 0.5f);
      roadPoints += road ? 1 : 0;
      if (road) {
        EXPECT_TRUE(drawnAsRoad(point)) << "a road left undrawn at " << x << ", " << z;
      }
      if (drawnAsRoad(point)) {
        // The negative margin widens the road by the amount worked out above, so the broader
        // strips are accepted but a strip over a block is not.
        EXPECT_TRUE(city.OnRoad(point, -widened)) << "a road drawn over a block at " << x << ", " << z;
      }
    }
  // Makes sure the grid really met roads; with hardly any road points the first check would prove
  // little.
  EXPECT_GT(roadPoints, 1000);

  for (const auto& size : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{800, 500}}) {
    Screen::SetResolution(size.first, size.second);
    h.StepFrames(2, kStep);
    const std::string at = std::to_string(size.first) + "x" + std::to_string(size.second);
    // road keeps the narrowest strip and so starts very high; the other two start at 0, so a
    // widget that is not drawn fails its minimum.
    float road = 1e9f, arrow = 0, whole = 0;
    for (const UiDrawItem& item : CollectUiDrawItems(size.second)) {
      const std::string& name = item.widget->gameObject().name();
      // Only for the roads along z is the rectangle's width the thickness of the road; for the
      // others it would be their length.
      if (name.starts_with("MapRoadZ")) road = std::min(road, item.rect.width);
      if (name == "MapCar") arrow = item.rect.width;
      if (name == "Minimap") whole = item.rect.width;
    }
    EXPECT_GE(road, 3.0f) << at << ": roads at least 3 pixels wide";
    EXPECT_GE(arrow, 10.0f) << at << ": the car's arrow at least 10 pixels";
    EXPECT_GE(whole, 120.0f) << at << ": the map at least 120 pixels across";
  }
}

}  // namespace
}  // namespace cc
