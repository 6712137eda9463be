/*
 * Drives the vehicle kit through a stepped engine: models are listed, copies are spawned from
 * them, inputs are written, and the cars are read back after some frames. Later tests follow a
 * customisation record from JSON text through the stored preferences onto a car's paint and parts,
 * and check the cameras and the paint components by themselves. The kit, the vehicle registry and
 * the player preferences are reached through global accessors, so a harness has to exist before a
 * test touches them. Many results appear only after a step, which is why writes and checks are
 * separated by stepping.
 */
#include "platform/vehicle/vehicle_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "platform/vehicle/car_builder.h"
#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "platform/render/renderer.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

GameObject* Ground() {
  GameObject* ground = GameObject::Create("Ground");
  // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, the height at which cars
  // are spawned.
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->setSize({400, 1, 400});
  return ground;
}

// A kit with two car models, as a scene would fill it.
class VehicleKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ground();
    // Index 0 is Nexia and index 1 is Cobalt. The display name differs from the object name so
    // that a test can tell which of the two it was given.
    for (const char* name : {"Nexia", "Cobalt"}) {
      CarBlueprint blueprint;
      blueprint.name = name;
      VehicleKit::Get().AddCar(*BuildCar(blueprint), std::string(name) + " display");
    }
  }
  // The defaults give the player's own car: registered, under control and with its engine running.
  // The result is null when the kit cannot place the model.
  CarController* Spawn(int index, Vector3 at = {}, bool player = true, bool control = true, bool engine = true) {
    return VehicleKit::Get().SpawnCar(index, at, Quaternion::Identity(), player, control, engine);
  }
  // Built with the fixture, before SetUp runs, so the ground and the models are created in a live
  // engine.
  EngineHarness h;
};

TEST_F(VehicleKitTest, ThrottleForTwoSecondsGainsSpeedReportedInKmh) {
  CarController* car = Spawn(0);
  ASSERT_NE(car, nullptr);
  h.StepFrames(50, kStep);  // settle on the springs
  // Read after settling, so that only the driven distance counts.
  const float startZ = car->transform().position().z;
  VehicleKit::Get().playerInputs().throttle = 1;
  h.StepFrames(100, kStep);
  const float kmh = car->speed();
  EXPECT_GT(kmh, 25.0f);
  const Vector3 velocity = car->rigidbody()->velocity();
  // 3.6 turns m/s into km/h: 10 m/s is 36 km/h. The vertical part is left out, as bobbing on the
  // springs is not travel along the road.
  EXPECT_NEAR(kmh, Vector3(velocity.x, 0, velocity.z).Magnitude() * 3.6f, 0.05f) << "along the road";
  EXPECT_GT(car->transform().position().z - startZ, 5.0f);  // forward is +z
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.5f);
  EXPECT_GT(car->engineRPM, car->minEngineRPM);

  // Holding the brake stops the car, then backs it up.
  VehicleKit::Get().playerInputs() = {};
  VehicleKit::Get().playerInputs().brake = 1;
  float slowest = kmh;
  // At most four seconds. The loop stops at the step where the held brake selects reverse, so
  // `slowest` is not lowered by anything after that.
  for (int i = 0; i < 200 && car->direction == 1; ++i) {
    h.Step(kStep);
    slowest = std::min(slowest, car->speed());
  }
  EXPECT_LT(slowest, 3.0f);
  EXPECT_EQ(car->direction, -1);
  // One more second of the same brake pedal, which by now drives the car backwards.
  h.StepFrames(50, kStep);
  EXPECT_LT(car->rigidbody()->velocity().z, -1.0f);
}

TEST_F(VehicleKitTest, SteeringTurnsTheCarAndTheWheelModelsFollowTheColliders) {
  CarController* car = Spawn(0);
  h.StepFrames(30, kStep);
  VehicleKit::Get().playerInputs().throttle = 0.6f;
  VehicleKit::Get().playerInputs().steer = 1;
  h.StepFrames(100, kStep);
  EXPECT_GT(car->transform().position().x, 1.0f);  // positive steering turns right (+x)
  Vector3 position;
  Quaternion rotation;
  // Fills both arguments by reference. The wheel model is compared with the collider's own pose,
  // so it has to follow the steering and the springs, not just the body.
  car->frontLeftWheel->wheelCollider()->GetWorldPose(position, rotation);
  EXPECT_LT(Vector3::Distance(car->frontLeftWheel->wheelModel->transform().position(), position), 0.3f);
}

TEST_F(VehicleKitTest, AWiderWheelRadiusRaisesTheRideHeight) {
  CarController* car = Spawn(0);
  h.StepFrames(100, kStep);
  const float before = car->transform().position().y;
  for (VehicleWheel* wheel : car->wheels()) {
    WheelCollider* collider = wheel->wheelCollider();
    // A larger radius lifts the axle by the same amount while the springs still carry the same
    // weight, so the body should end 0.1 m higher once it has settled again.
    collider->setRadius(collider->radius() + 0.1f);
  }
  h.StepFrames(100, kStep);
  EXPECT_NEAR(car->transform().position().y - before, 0.1f, 0.02f);
}

TEST_F(VehicleKitTest, PlayerInputsReachOnlyTheControlledCarAndExternalControlKeepsWrittenValues) {
  CarController* player = Spawn(0, {0, 0, 0});
  CarController* parked = Spawn(1, {10, 0, 0}, false, false, true);
  CarController* remote = Spawn(1, {20, 0, 0}, false, true, true);
  // Marks the car as driven from elsewhere. It is under control like the player's car, yet the
  // kit's full throttle must not overwrite the 0.25 written below.
  remote->externalController = true;
  remote->throttleInput = 0.25f;
  VehicleKit::Get().playerInputs().throttle = 1;
  h.StepFrames(20, kStep);
  EXPECT_EQ(player->throttleInput, 1.0f);
  EXPECT_EQ(parked->throttleInput, 0.0f);
  // A car without control is not merely left without throttle; its handbrake is held on.
  EXPECT_EQ(parked->handbrakeInput, 1.0f);
  EXPECT_EQ(remote->throttleInput, 0.25f);
}

TEST_F(VehicleKitTest, AnEmptyTankStopsTheEngineAndRefillingAllowsAStart) {
  CarController* car = Spawn(0);
  car->useFuelConsumption = true;
  car->fuelTank = 0.01f;
  car->fuelIdleRate = 0.1f;
  VehicleKit::Get().playerInputs().throttle = 1;
  h.StepFrames(20, kStep);
  EXPECT_FALSE(car->engineRunning);
  // Exactly zero, not just low: the last step may want more fuel than is left, and the tank must
  // not go negative.
  EXPECT_EQ(car->fuelTank, 0.0f);
  EXPECT_EQ(car->fuelInput, 0.0f);
  car->StartEngine();
  // With an empty tank the call is refused; the same call succeeds once the tank is full.
  EXPECT_FALSE(car->engineRunning);
  car->fuelTank = car->fuelTankCapacity;
  car->StartEngine();
  EXPECT_TRUE(car->engineRunning);
}

TEST_F(VehicleKitTest, SpawningHonoursEachCombinationOfTheThreeFlags) {
  for (int flags = 0; flags < 8; ++flags) {
    // Each bit of the counter is one flag. For example 5 is binary 101: a player car without
    // control but with its engine running.
    const bool player = flags & 1, control = flags & 2, engine = flags & 4;
    // Empties the player's place, so that a car spawned without the player flag is compared with
    // no active vehicle instead of an earlier one. GetOrCreate is used because this also runs
    // before the first spawn.
    VehicleRegistry::GetOrCreate().DeRegisterPlayer();
    CarController* car = Spawn(flags % 2, {static_cast<float>(flags) * 6, 0, 0}, player, control, engine);
    ASSERT_NE(car, nullptr);
    SCOPED_TRACE(flags);
    EXPECT_EQ(VehicleRegistry::Instance()->activePlayerVehicle.get() == car, player);
    EXPECT_EQ(car->canControl, control);
    EXPECT_EQ(car->engineRunning, engine);
    EXPECT_TRUE(car->gameObject().activeSelf());
    EXPECT_EQ(car->gameObject().name(), std::string(flags % 2 ? "Cobalt" : "Nexia") + "(Clone)");
  }
  // Every spawned car is listed, whether or not it belongs to the player.
  EXPECT_EQ(VehicleRegistry::Instance()->allVehicles().size(), 8u);
}

TEST_F(VehicleKitTest, TheRegistryListsCarsInOrderAndDeregisteringKeepsTheCarInTheScene) {
  CarController* first = Spawn(0, {0, 0, 0});
  CarController* second = Spawn(1, {6, 0, 0});
  CarController* third = Spawn(0, {12, 0, 0});
  VehicleRegistry& registry = *VehicleRegistry::Instance();
  // Held by reference, so it shows the registry's live list and not a snapshot.
  const auto& all = registry.allVehicles();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].get(), first);
  EXPECT_EQ(all[1].get(), second);
  EXPECT_EQ(all[2].get(), third);
  // All three were spawned as player cars; each later one takes the place and the control from the
  // one before.
  EXPECT_EQ(registry.activePlayerVehicle.get(), third);
  EXPECT_FALSE(second->canControl || first->canControl) << "only the last player car is controlled";

  registry.DeRegisterPlayer();
  h.StepFrames(5, kStep);
  EXPECT_FALSE(registry.activePlayerVehicle);
  EXPECT_FALSE(third->canControl);
  EXPECT_EQ(registry.allVehicles().size(), 3u);
  EXPECT_TRUE(third->gameObject().activeInHierarchy());

  // The two flags are control and engine, so the car is handed over with its engine switched off.
  registry.RegisterPlayer(*first, true, false);
  EXPECT_EQ(registry.activePlayerVehicle.get(), first);
  EXPECT_TRUE(first->canControl);
  EXPECT_FALSE(first->engineRunning);

  Destroy(first->gameObject());
  // The destroyed car leaves the registry by the end of this step. The others keep their order, so
  // `second` moves up to index 0.
  h.Step(kStep);
  EXPECT_FALSE(registry.activePlayerVehicle);
  ASSERT_EQ(registry.allVehicles().size(), 2u);
  EXPECT_EQ(registry.allVehicles()[0].get(), second);
}

TEST_F(VehicleKitTest, BadIndicesAndMissingModelsAreLoggedAndPlaceNothing) {
  EXPECT_EQ(Spawn(2), nullptr);
  EXPECT_EQ(Spawn(-1), nullptr);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "VehicleKit: no car model at index 2"));
  Destroy(VehicleKit::Get().cars()[1].model());
  h.Step(kStep);
  EXPECT_EQ(Spawn(1), nullptr);
  // The entry stays when its model is gone, so the indices of the other cars do not shift.
  EXPECT_EQ(VehicleKit::Get().carCount(), 2);
  EXPECT_EQ(VehicleKit::Get().cars()[0].displayName, "Nexia display");
}

TEST_F(VehicleKitTest, ModelsSurviveASceneChange) {
  h.RegisterScene("Map", [] {});
  // The new scene's set-up is empty, so anything found afterwards was carried over from before the
  // load.
  h.LoadScene("Map");
  EXPECT_NE(VehicleKit::Get().cars()[0].controller(), nullptr);
  EXPECT_NE(Spawn(0), nullptr);
}

// A car listed with its maker: built once, on the first ask, inactive and kept across scenes; made
// during a scene's set-up it wakes as one made at start does; a maker that makes nothing leaves
// an empty place that is logged and not asked again.
struct WakeCount : Component {
  // Shared by all instances, so it counts the model and its copies together. A test has to reset
  // it before counting.
  static inline int woken = 0;
  void Awake() override { ++woken; }
};

TEST_F(VehicleKitTest, ACarMadeOnFirstUseIsBuiltOnceWhenFirstAskedForEvenDuringASceneSetUp) {
  int made = 0, failed = 0;
  VehicleKit& kit = VehicleKit::Get();
  // Takes index 2, after the two cars from SetUp. The counters are captured by reference, so the
  // calls of each maker can be read from the test body.
  kit.AddCarMadeOnFirstUse("Damas display", [&made] {
    ++made;
    GameObject* car = BuildCar({.name = "Damas"});
    // Put on the model, so each copy carries it too and adds its own wake to the count.
    car->AddComponent<WakeCount>();
    return car;
  });
  kit.AddCarMadeOnFirstUse("Broken display", [&failed] {
    ++failed;
    return static_cast<GameObject*>(nullptr);
  });
  ASSERT_EQ(kit.carCount(), 4);
  EXPECT_EQ(kit.cars()[2].displayName, "Damas display");
  EXPECT_FALSE(kit.cars()[2].made());
  EXPECT_EQ(made, 0) << "listing a car builds nothing";

  WakeCount::woken = 0;
  CarController* inScene = nullptr;
  // The spawn happens inside the scene's set-up and is the first request for this car, so the
  // maker runs in the middle of loading.
  h.RegisterScene("Map", [&] { inScene = Spawn(2, {0, 0.1f, 0}); });
  ASSERT_TRUE(h.LoadScene("Map"));
  ASSERT_NE(inScene, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(kit.cars()[2].made());
  EXPECT_EQ(WakeCount::woken, 2) << "the model woke as it was made, and its copy with the scene";
  GameObject* model = kit.Model(2);
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->activeSelf());
  EXPECT_EQ(inScene->gameObject().name(), "Damas(Clone)");

  h.RegisterScene("Garage", [] {});
  ASSERT_TRUE(h.LoadScene("Garage"));
  // The same pointer as before the scene change; a rebuilt model would be another object.
  EXPECT_EQ(kit.Model(2), model) << "kept across scenes, not built again";
  EXPECT_NE(Spawn(2), nullptr);
  EXPECT_EQ(made, 1);

  EXPECT_EQ(Spawn(3), nullptr);
  EXPECT_EQ(Spawn(3), nullptr);
  // Two requests log twice but run the maker once: the failure is remembered.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(h.CountLog("VehicleKit: the car model at index 3 is gone"), 2);
}

// ---- customisation ----

TEST(CustomizationLoadoutTest, ANewRecordWritesItsDefaultsInOrder) {
  // The whole text is compared, so member order and number format are fixed too. Paint with alpha
  // 0 means no colour was chosen, and -1 means no part was chosen.
  EXPECT_EQ(CustomizationLoadout{}.ToJsonText(),
            R"({"paint":{"r":1.0,"g":1.0,"b":1.0,"a":0.0},"smoothness":0.727,"wheelPaint":{"r":1.0,"g":1.0,"b":1.0,"a":0.0},)"
            R"("spoiler":-1,"siren":-1,"wheel":-1,"engineLevel":0,"handlingLevel":0,"brakeLevel":0})");
}

TEST(CustomizationLoadoutTest, ReadingKeepsGoodMembersAndDefaultsForBadOnes) {
  EngineHarness h;
  CustomizationLoadout loadout;
  loadout.paint = {0.2f, 0.4f, 0.6f, 1};
  loadout.smoothness = 0.3f;
  loadout.spoiler = 2;
  loadout.brakeLevel = 4;
  auto back = CustomizationLoadout::FromJsonText(loadout.ToJsonText());
  ASSERT_TRUE(back.ok());
  // Comparing the texts checks every member that is written, not only the four changed above.
  EXPECT_EQ(back.value().ToJsonText(), loadout.ToJsonText());

  // One good member between two bad ones: "big" is no number, and 2.5 is no whole level, so it
  // falls back to 0 instead of being cut to 2.
  auto partly = CustomizationLoadout::FromJsonText(R"({"spoiler":"big","siren":1,"engineLevel":2.5})");
  ASSERT_TRUE(partly.ok());
  EXPECT_EQ(partly.value().spoiler, -1);
  EXPECT_EQ(partly.value().siren, 1);
  EXPECT_EQ(partly.value().engineLevel, 0);
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Customization loadout: members of a wrong type were left at their defaults"));

  // Text that is not an object, or that breaks off, fails as a whole; only wrong members inside a
  // readable object are forgiven.
  EXPECT_FALSE(CustomizationLoadout::FromJsonText("[1,2]").ok());
  EXPECT_FALSE(CustomizationLoadout::FromJsonText("{\"paint\":").ok());
}

class CustomizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = PreferencesStore::Open(dir.path() / "prefs.db");
    ASSERT_TRUE(opened.ok());
    store = std::move(opened).value();
    // Binds a raw pointer; the fixture keeps ownership, so the store has to outlive the binding.
    PlayerPrefs::Bind(store.get());
  }
  // Unbinds while the store still exists, since the members are destroyed after TearDown.
  void TearDown() override { PlayerPrefs::Bind(nullptr); }
  // Members are destroyed in reverse order: first the engine, then the store, and last the
  // directory that holds the store's file.
  test::TempDir dir;
  std::unique_ptr<PreferencesStore> store;
  EngineHarness h;
};

TEST_F(CustomizationTest, TheManagerPaintsTheCurrentCarAndTheRecordIsStoredPerCar) {
  Ground();
  CarBlueprint blueprint;
  blueprint.name = "Nexia";
  VehicleKit::Get().AddCar(*BuildCar(blueprint), "Nexia");
  CarController* car = VehicleKit::Get().SpawnCar(0, {}, Quaternion::Identity(), true, true, true);
  auto* manager = GameObject::Create("Customization")->AddComponent<CustomizationManager>();
  CustomizationApplier* applier = manager->currentVehicle();
  // The manager was given no car; it finds the one spawned as the player's, so the spawn has to
  // come first.
  ASSERT_NE(applier, nullptr);
  EXPECT_EQ(applier->carController(), car);

  manager->Paint({1, 0, 0, 1});
  manager->ChangeSmoothness(0.2f);
  manager->PaintWheels({0, 0, 1, 1});
  auto* body = car->gameObject().GetComponentInChildren<CarBodyPaint>();
  EXPECT_EQ(body->appliedColor, Color(1, 0, 0, 1));
  EXPECT_EQ(body->appliedSmoothness, 0.2f);
  EXPECT_EQ(car->gameObject().GetComponentInChildren<CarWheelPaint>()->appliedColor, Color(0, 0, 1, 1));
  // Painting changes the record as well as the look, and the record is what SaveLoadout writes.
  EXPECT_EQ(applier->loadout.paint, Color(1, 0, 0, 1));
  manager->SaveLoadout();
  // The key uses the model's name without "(Clone)", so every copy of the model finds the same
  // record.
  EXPECT_TRUE(PlayerPrefs::HasKey("CarLoadout_Nexia"));

  // The next copy of the model loads and shows the stored record by itself.
  CarController* next = VehicleKit::Get().SpawnCar(0, {8, 0, 0}, Quaternion::Identity(), false, false, false);
  h.Step(kStep);
  EXPECT_EQ(next->gameObject().GetComponentInChildren<CarBodyPaint>()->appliedColor, Color(1, 0, 0, 1));
  EXPECT_EQ(next->gameObject().GetComponentInChildren<CarWheelPaint>()->appliedColor, Color(0, 0, 1, 1));

  // A network copy with its own loading switched off keeps what it is given.
  GameObject* copyObject = Instantiate(*VehicleKit::Get().cars()[0].model());
  // Cleared before SetActive(true), because an active copy loads the stored red paint by itself.
  copyObject->GetComponent<CustomizationApplier>()->autoLoadLoadout = false;
  copyObject->SetActive(true);
  h.Step(kStep);
  // The record stays unset although a stored one exists for this model, and the body reports plain
  // opaque white.
  EXPECT_EQ(copyObject->GetComponent<CustomizationApplier>()->loadout.paint, CustomizationLoadout::kUnsetPaint);
  EXPECT_EQ(copyObject->GetComponentInChildren<CarBodyPaint>()->appliedColor, Color(1, 1, 1, 1));
}

TEST_F(CustomizationTest, AnUnreadableStoredRecordIsLoggedAndTheDefaultsStay) {
  // Stored before the car is built, so the car meets the bad text on its first load.
  PlayerPrefs::SetString("CarLoadout_Cobalt", "not json");
  GameObject* car = BuildCar({.name = "Cobalt"});
  h.Step(kStep);
  EXPECT_EQ(car->GetComponent<CustomizationApplier>()->loadout.ToJsonText(), CustomizationLoadout{}.ToJsonText());
  bool logged = false;
  // rfind with position 0 is a starts-with test, so whatever follows the key in the message does
  // not matter.
  for (const auto& line : h.LogTexts()) logged |= line.rfind("Customization loadout under CarLoadout_Cobalt is unreadable", 0) == 0;
  EXPECT_TRUE(logged);
}

TEST_F(CustomizationTest, UpgradeAndVariantManagersApplyTheRecord) {
  GameObject* car = BuildCar({.name = "Police"});
  Transform* found = car->transform().Find("Customization");
  ASSERT_NE(found, nullptr);
  GameObject* parts = &found->gameObject();
  auto* sirens = parts->AddComponent<CustomizationSirenManager>();
  for (int i = 0; i < 2; ++i) {
    GameObject* bar = GameObject::Create("Bar");
    bar->transform().SetParent(&car->transform(), false);
    // The position in this list is the number the record stores: siren 1 shows the second bar and
    // hides the first.
    sirens->variants.emplace_back(bar);
  }
  auto* applier = car->GetComponent<CustomizationApplier>();
  applier->sirenManager = sirens;
  applier->loadout.siren = 1;
  applier->loadout.engineLevel = 3;
  applier->loadout.handlingLevel = 9;  // beyond the top level
  // Hands the record to the managers, so the loadout has to be filled in before this call.
  applier->InitializeManagers();
  EXPECT_FALSE(sirens->variants[0]->activeSelf());
  EXPECT_TRUE(sirens->variants[1]->activeSelf());
  auto* controller = car->GetComponent<CarController>();
  // Level 3 gives 1 + 3 x 0.1 = 1.3. Handling level 9 is held at the top level, which gives 1.5
  // and not 1.9.
  EXPECT_FLOAT_EQ(controller->engineTorqueMultiplier, 1.3f);
  EXPECT_FLOAT_EQ(controller->gripMultiplier, 1.5f);
  EXPECT_EQ(applier->upgradeManager->handlingLevel, CustomizationUpgradeManager::kMaxLevel);
  applier->upgradeManager->UpgradeBrake();
  // The upgrade is written back to the record, from the default 0 to 1, so saving would keep it.
  EXPECT_EQ(applier->loadout.brakeLevel, 1);
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(VehicleCamerasTest, TheShowroomCameraOrbitsOnItsOwnOrByTheControls) {
  EngineHarness h;
  GameObject* car = GameObject::Create("Car");
  auto* camera = GameObject::Create("Camera")->AddComponent<ShowroomCamera>();
  camera->target = car;
  // Switched off first, so the angle has to stay at exactly 0 until a control moves it.
  camera->ToggleAutoRotation(false);
  h.StepFrames(10, kStep);
  EXPECT_EQ(camera->orbitX, 0.0f);
  camera->SetHorizontal(90);
  h.StepSeconds(1, 0.02);
  // The control value acts as degrees per second: 90 held for one second turns the camera by about
  // 90 degrees.
  EXPECT_NEAR(camera->orbitX, 90.0f, 2.0f);
  EXPECT_NEAR(Vector3::Distance(camera->transform().position(), car->transform().position()), camera->distance, 1e-3f);
  // Lets go of the control before automatic turning starts, so the next second measures orbitSpeed
  // alone.
  camera->SetHorizontal(0);
  camera->ToggleAutoRotation(true);
  const float before = camera->orbitX;
  h.StepSeconds(1, 0.02);
  EXPECT_NEAR(camera->orbitX - before, camera->orbitSpeed, 1.0f);
}

TEST(VehicleCamerasTest, ThePlayerCameraRegistersAndItsSelectionOrbitIsSwitchedByEnabling) {
  EngineHarness h;
  GameObject* cameraObject = GameObject::Create("Camera");
  auto* camera = cameraObject->AddComponent<CarCamera>();
  EXPECT_EQ(VehicleRegistry::Instance()->activePlayerCamera.get(), camera);
  // Null until the component is added, and found right after, so the camera does not settle on the
  // answer when it is created.
  EXPECT_EQ(camera->carSelectionOrbit(), nullptr);
  auto* orbit = cameraObject->AddComponent<CarSelectionOrbit>();
  EXPECT_EQ(camera->carSelectionOrbit(), orbit);
  orbit->setEnabled(false);
  // Disabling the orbit does not hide it; the accessor still returns it, so it can be enabled
  // again.
  EXPECT_FALSE(camera->carSelectionOrbit()->enabled());
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

TEST(CarPaintTest, PaintGoesOntoThePartsOwnMaterialsAndLeavesSharedOnesAlone) {
  EngineHarness h;
  // One material on two cars: a paint written straight into it would recolour the neighbour as
  // well.
  const MaterialPtr shared = Material::Create("CarBody");
  shared->setColor(Color::White());
  GameObject* body = GameObject::Create("Body");
  body->AddComponent<MeshRenderer>()->setSharedMaterial(shared);
  auto* paint = body->AddComponent<CarBodyPaint>();
  GameObject* neighbour = GameObject::Create("OtherCar");
  neighbour->AddComponent<MeshRenderer>()->setSharedMaterial(shared);

  paint->UpdatePaint({1, 0, 0, 1});
  paint->MetallicChanger(0.2f);
  // Read again after painting, because the renderer by now holds a material of its own instead of
  // `shared`.
  const MaterialPtr painted = body->GetComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(painted->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(painted->GetFloat("_Smoothness"), 0.2f);
  EXPECT_EQ(shared->color(), Color::White());
  EXPECT_EQ(neighbour->GetComponent<MeshRenderer>()->sharedMaterial(), shared);

  GameObject* rim = GameObject::Create("Rim");
  rim->AddComponent<MeshRenderer>()->setSharedMaterial(shared);
  auto* wheelPaint = rim->AddComponent<CarWheelPaint>();
  wheelPaint->Paint(CustomizationLoadout::kUnsetPaint);
  // Compares pointers: an unset paint must not even make a private copy of the material. The real
  // colour below does.
  EXPECT_EQ(rim->GetComponent<MeshRenderer>()->sharedMaterial(), shared) << "an unset paint leaves the rim alone";
  wheelPaint->Paint({0, 0, 1, 1});
  EXPECT_EQ(rim->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace cc
