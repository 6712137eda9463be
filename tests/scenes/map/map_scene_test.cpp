// The map: the city with its roads and navigation mesh, the camera on the player's car, the
// money text, and the car chosen in the showroom placed on a road and driven with the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/vehicle/car_catalogue.h"
#include "platform/testing/engine_harness.h"
#include "platform/input/input.h"
#include "platform/render/light.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/storage/preferences.h"
#include "platform/render/renderer.h"
#include "platform/base/text.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "city/city_layout.h"
#include "scenes/common/car_models.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "cars/car_showroom.h"
#include "garage/car_tuning_visual_controller.h"
#include "scenes/common/scene_names.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Opens the real map scene and checks what stands in it, how the player's car drives, and which
// car is placed for a given stored choice. Each test builds its own engine and goes through
// OpenMap, which registers scenes and cars, loads the map and steps once; only after that step can
// PlayerCar find the car through the vehicle registry. Anything that decides which car appears,
// such as the stored index or the content folder, therefore has to be set before OpenMap runs.
constexpr double kStep = 0.02;  // one fixed step per frame

// Gives null both when there is no registry and when no vehicle is active, so callers check the
// result before using it.
CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// With a start position of 0, rfind can match only at index 0, so the rest of the text is not
// searched.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Starts the game as main does, then opens the map.
void OpenMap(EngineHarness& h) {
  // Scenes and cars are registered before the load, because the map needs the car list as soon as
  // it starts.
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMap));
  h.Step(kStep);  // the car is placed when the map starts
}

TEST(MapScene, HoldsTheCityCameraLightMoneyAndThePlayersCar) {
  EngineHarness h;
  OpenMap(h);

  // The kit lists the catalogue's cars in its order, each built a little differently.
  const CarCatalogue catalogue = CarCatalogue::LoadFromContent().value();
  VehicleKit& kit = VehicleKit::Get();
  ASSERT_FALSE(catalogue.cars.empty());
  // This stops the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(static_cast<std::size_t>(kit.carCount()), catalogue.cars.size());
  for (int i = 0; i < kit.carCount(); ++i) {
    EXPECT_EQ(kit.cars()[i].displayName, catalogue.cars[i].name) << i;
    EXPECT_EQ(kit.cars()[i].model()->name(), catalogue.cars[i].name) << i;
  }
  RegisterGameCars();
  EXPECT_EQ(static_cast<std::size_t>(kit.carCount()), catalogue.cars.size()) << "a second start-up adds no cars";

  CarController* car = PlayerCar();
  ASSERT_NE(car, nullptr);
  // Only the start of the name is compared, since a placed car carries \"(Clone)\" after its
  // model's name.
  EXPECT_TRUE(StartsWith(car->gameObject().name(), catalogue.cars[0].name)) << car->gameObject().name();
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(car->engineRunning);
  const CityLayout city;
  EXPECT_TRUE(city.OnRoad(car->transform().position(), 2)) << "the car starts on a road";
  auto* body = car->gameObject().GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->sharedMaterial()->color(), CatalogueCarBlueprint(catalogue.cars[0]).bodyColor);

  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetComponent<CarCamera>(), nullptr);
  EXPECT_EQ(camera->GetComponent<CarCamera>()->target(), car);
  // A few frames let the camera move to the car before the distance is measured.
  h.StepFrames(5, kStep);
  EXPECT_LT((camera->transform().position() - car->transform().position()).Magnitude(), 15.0f)
      << "the camera follows the car";

  const auto lights = FindObjectsOfType<Light>();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0]->type, LightType::Directional);

  ASSERT_NE(Manager::Instance(), nullptr);
  ASSERT_FALSE(Manager::Instance()->MoneyText.empty());
  EXPECT_EQ(Manager::Instance()->MoneyText[0]->text, FormatInt64(Manager::Instance()->myData->moneyFinance, "N0"));

  // Every road piece is drawn, collides and carries the navigation mesh; the cars parked at the
  // kerb stand in it as obstacles.
  const int n = city.RoadsPerAxis();
  const int parked = GameObject::Find("ParkedCars")->transform().childCount();
  EXPECT_GT(parked, 0);
  // With n roads each way there are n * n crossings, and each of the 2 * n roads has n - 1 pieces
  // between its crossings. For n = 4 that is 16 + 24 = 40 road surfaces, to which the parked cars
  // are added.
  EXPECT_EQ(NavMeshSystem::Get().walkableCount(), n * n + 2 * n * (n - 1) + parked);
  GameObject* road = GameObject::Find("RoadX_1_2");
  ASSERT_NE(road, nullptr);
  EXPECT_NE(road->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(road->GetComponent<BoxCollider>(), nullptr);
  NavMeshPath path;
  ASSERT_TRUE(NavMeshQueries::CalculatePath(car->transform().position(), city.Crossing(n - 1, n - 1), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  // Start and goal are two corners, so a third proves that the path turns at least once on its
  // way.
  EXPECT_GE(path.corners.size(), 3u);
  // A corner off the road would mean that the path cuts through a city block.
  for (const Vector3& corner : path.corners) EXPECT_TRUE(city.OnRoad(corner)) << corner.x << ", " << corner.z;
}

TEST(MapScene, HoldingWDrivesThePlayersCarAlongTheRoad) {
  EngineHarness h;
  OpenMap(h);
  CarController* car = PlayerCar();
  ASSERT_NE(car, nullptr);
  // Half a second (25 frames of 0.02 s) passes before the start position is read, so that settling
  // after placement does not count as driving.
  h.StepFrames(25, kStep);
  const Vector3 start = car->transform().position();
  h.engine().System<InputSystem>().KeyDown(KeyCode::W);
  h.StepFrames(150, kStep);  // 3 s: over the seam onto the next crossing
  EXPECT_GT(car->speed(), 10.0f);
  const Vector3 now = car->transform().position();
  EXPECT_GT(now.x - start.x, 8.0f) << "the car drove east along its road";
  EXPECT_NEAR(now.y, start.y, 0.5f) << "and stayed on the road surface";
  h.engine().System<InputSystem>().KeyUp(KeyCode::W);
  // The release reaches the car's throttle only when a frame runs, so one is stepped before the
  // check.
  h.Step(kStep);
  EXPECT_EQ(car->throttleInput, 0.0f);
}

TEST(MapScene, TheStoredCarChoiceIsPlacedAndAnIndexOutsideTheListFallsBackToTheFirstCar) {
  struct Case {
    bool stored;
    int value;
    int placed;
    bool warned;
  };
  // Index 42 is the last of 43 cars and 43 the first outside the list, so the two cases sit on
  // either side of the limit. A change in the number of catalogue cars has to be carried into
  // these cases and into the warning text below. With nothing stored, car 0 is placed without a
  // warning.
  const Case cases[] = {{false, 0, 0, false}, {true, 5, 5, false}, {true, 42, 42, false},
                        {true, 43, 0, true},  {true, -1, 0, true}};
  for (const Case& c : cases) {
    EngineHarness h;
    if (c.stored) PlayerPrefs::SetInt(CarShowroom::kSelectedCarKey, c.value);
    OpenMap(h);
    CarController* car = PlayerCar();
    ASSERT_NE(car, nullptr) << c.value;
    const std::string model = VehicleKit::Get().cars()[static_cast<std::size_t>(c.placed)].model()->name();
    EXPECT_EQ(car->gameObject().name(), model + "(Clone)") << c.value;
    const std::string warning = "SelectedCarSpawner: выбранная машина " + std::to_string(c.value) +
                                " вне списка из 43 машин, ставится машина 0";
    // Checked in both directions: the exact text must be logged for 43 and -1 and must be absent
    // for the valid choices.
    EXPECT_EQ(h.HasLog(LogLevel::Warning, warning), c.warned) << c.value;
  }
}

TEST(MapScene, WithoutACarCatalogueTheMapOpensWithNoCarAndSaysWhy) {
  // Declared before the engine, so the folder is destroyed after it and exists for the engine's
  // whole run.
  test::TempDir content;
  EngineOptions options = EngineHarness::DefaultOptions();
  options.contentDirectory = content.path();
  EngineHarness h(options);
  OpenMap(h);
  EXPECT_EQ(VehicleKit::Get().carCount(), 0);
  EXPECT_EQ(PlayerCar(), nullptr);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "VehicleKit: no car model at index 0"));
  EXPECT_TRUE(NavMeshQueries::HasMesh()) << "the city itself is there";
}

}  // namespace
}  // namespace cc
