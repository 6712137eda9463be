// Putting the player's cars into the map: the chosen car at start, owned cars by index, switching
// control between placed cars, removing the car under control, and the run-lived ownership copy.
#include <gtest/gtest.h>

#include <string>

#include "cars/beamng_controller.h"
#include "cars/car_showroom.h"
#include "cars/car_spawn_manager.h"
#include "cars/selected_car_spawner.h"
#include "cars_fixture.h"
#include "platform/storage/preferences.h"

namespace cc::test {
namespace {

// Adds a spawn manager and its refusal panel to the cars, floor and record of CarsFixture. The
// tests judge the result by the player's car, the panel's state and the number of cars in the
// registry.
class SpawningTest : public CarsFixture {
 protected:
  GameObject* Point(Vector3 at) {
    GameObject* point = GameObject::Create("Point");
    point->transform().setPosition(at);
    return point;
  }

  // With withPoint false the spawn point stays unset, which the refusal test needs. The links are
  // made before the frame that starts the component.
  CarSpawnManager* MakeSpawnManager(bool withPoint = true) {
    spawner = GameObject::Create("CarSpawnManager")->AddComponent<CarSpawnManager>();
    if (withPoint) spawner->spawnPoint = Point({10, 0.5f, 0});
    noPanel = GameObject::Create("NoPanel");
    noPanel->SetActive(false);
    spawner->NoPanel = noPanel;
    harness.Step(kStep);
    return spawner;
  }

  // Returns 0 when there is no registry, so a test may ask before any car has been placed.
  static int CarsPlaced() {
    VehicleRegistry* registry = VehicleRegistry::Instance();
    return registry != nullptr ? static_cast<int>(registry->allVehicles().size()) : 0;
  }

  CarSpawnManager* spawner = nullptr;
  GameObject* noPanel = nullptr;
};

// Four cases: nothing stored gives the configured car 3, a stored 2 gives car 2, and a stored 5 or
// -1 lies outside the five cars, so car 3 is placed with a warning. It is a plain TEST because
// each case makes its own harness, where the fixture would hold one for the whole test.
TEST(SelectedCarSpawnerTest, PlacesTheStoredChoiceOrItsConfiguredCar) {
  struct Case {
    bool stored;
    int value;
    int placed;
    bool warned;
  };
  for (const Case& c : {Case{false, 0, 3, false}, Case{true, 2, 2, false}, Case{true, 5, 3, true}, Case{true, -1, 3, true}}) {
    EngineHarness run;
    for (const char* name : {"A", "B", "C", "D", "E"}) VehicleKit::Get().AddCar(*BuildCar({name}), name, false);
    // Written before the spawner exists, so the choice is already there when the spawner starts in
    // the stepped frame.
    if (c.stored) PlayerPrefs::SetInt(CarShowroom::kSelectedCarKey, c.value);
    auto* placer = GameObject::Create("Spawner")->AddComponent<SelectedCarSpawner>();
    placer->spawnPosition = GameObject::Create("Point");
    placer->selectedIndex = 3;
    run.Step(CarsFixture::kStep);
    CarController* car = CarsFixture::PlayerCar();
    ASSERT_NE(car, nullptr) << c.value;
    EXPECT_EQ(car->gameObject().name(), CarsFixture::ModelName(c.placed) + "(Clone)") << c.value;
    EXPECT_TRUE(car->canControl && car->engineRunning);
    // The warning names the rejected index as well as the fallback. It is looked for in every
    // case, so the valid ones also prove that it is absent.
    const std::string warning = "SelectedCarSpawner: выбранная машина " + std::to_string(c.value) +
                                " вне списка из 5 машин, ставится машина 3";
    EXPECT_EQ(run.HasLog(LogLevel::Warning, warning), c.warned) << c.value;
  }
}

// Goes through the refusals one at a time, removing the cause of one before trying the next, so
// each message or panel has a single explanation. No car may be placed at any point.
TEST_F(SpawningTest, SpawnCarRefusesWithoutPointOutOfRangeAndUnownedAndNeverFilledCopy) {
  MakeManager();
  MakeSpawnManager(false);
  spawner->SpawnCar(0);
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "CarSpawnManager: не задана точка спавна!"));

  // With the point set, the missing ownership copy is next. The record does own car 0, but
  // SaveCarInfo has not been called, so spawning must still refuse.
  spawner->spawnPoint = Point({0, 0.5f, 0});
  spawner->SpawnCar(0);
  EXPECT_TRUE(noPanel->activeSelf()) << "the copy was never taken: nothing counts as owned";
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning,
                             "CarSpawnManager: список купленных машин ещё не получен, машина считается не купленной"));

  manager->SaveCarInfo();
  // Hidden again, so the panel seen after the next unowned car comes from that call.
  noPanel->SetActive(false);
  // The kit has five cars, so 5 is the first index past the end and -1 the first before it.
  for (int index : {5, -1}) {
    spawner->SpawnCar(index);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "CarSpawnManager: Индекс " + std::to_string(index) + " вне диапазона базы машин!"));
  }
  spawner->SpawnCar(1);
  EXPECT_TRUE(noPanel->activeSelf()) << "car 1 is not owned";
  EXPECT_EQ(CarsPlaced(), 0);

  // The copy now has two entries while the record owns car 4. Spawning follows the copy, so index
  // 4 is refused without reading beyond its end.
  BeamngController::avaliableCars() = std::vector<bool>{true, false};
  noPanel->SetActive(false);
  (*manager->myData->availableCars)[4] = true;
  spawner->SpawnCar(4);
  EXPECT_TRUE(noPanel->activeSelf()) << "a copy shorter than the index owns nothing beyond it";
  EXPECT_EQ(CarsPlaced(), 0);
}

// Car 2 is added to the record before SaveCarInfo, because spawning looks at the copy that call
// makes.
TEST_F(SpawningTest, AnOwnedCarTakesOverWhileTheOldOneStaysOutOfControl) {
  MakeManager();
  (*manager->myData->availableCars)[2] = true;
  manager->SaveCarInfo();
  MakeSpawnManager();
  spawner->SpawnCar(0);
  harness.StepFrames(5, kStep);
  CarController* first = PlayerCar();
  ASSERT_NE(first, nullptr);
  // Moves the first car off the spawn point so the second does not appear inside it. Its position
  // is read after the move and compared once the new car has taken over.
  first->rigidbody()->Teleport({0, 0.5f, 20}, Quaternion::Identity());
  const Vector3 firstAt = first->transform().position();
  spawner->SpawnCar(2);
  EXPECT_TRUE(harness.HasLog("[CarSpawnManager] Машина 2 успешно заспавнена."));
  ASSERT_NE(PlayerCar(), first);
  EXPECT_EQ(PlayerCar()->gameObject().name(), ModelName(2) + "(Clone)");
  EXPECT_TRUE(PlayerCar()->canControl && PlayerCar()->engineRunning);
  EXPECT_FALSE(first->canControl);
  EXPECT_LT((first->transform().position() - firstAt).Magnitude(), 0.1f) << "the old car stays where it is";
  // The old car loses control but stays in the registry, where switching can find it.
  EXPECT_EQ(CarsPlaced(), 2);
}

// Covers the round with no car, with one car and with three.
TEST_F(SpawningTest, SwitchingGoesRoundThePlacedCarsAndNeedsACar) {
  MakeManager();
  manager->myData->availableCars = std::vector<bool>(5, true);
  manager->SaveCarInfo();
  MakeSpawnManager();
  spawner->ChangeCarNext();
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "CarSpawnManager: На сцене нет заспавненных машин для переключения!"));

  spawner->SpawnCar(4);
  CarController* only = PlayerCar();
  // The next car in a list of one is that same car, and it must not lose control on the way.
  spawner->ChangeCarNext();
  EXPECT_EQ(PlayerCar(), only) << "with no other car the one placed keeps control";
  EXPECT_TRUE(only->canControl);
  spawner->DeleteActiveCar();
  // Lets the deletion take effect, so the list read below holds only the three cars spawned next.
  harness.Step(kStep);

  for (int index : {1, 2, 3}) {
    // Puts the points at x = 6, 12 and 18, so the cars do not overlap.
    spawner->spawnPoint->transform().setPosition({static_cast<float>(index) * 6, 0.5f, 0});
    spawner->SpawnCar(index);
  }
  // The list is in order of spawning, so the car placed last, cars[2], is the one under control.
  const auto cars = VehicleRegistry::Instance()->allVehicles();
  ASSERT_EQ(cars.size(), 3u);
  ASSERT_EQ(PlayerCar(), cars[2].get());
  // From index 2 of three cars the next is (2 + 1) mod 3 = 0, and the second call goes on to 1.
  spawner->ChangeCarNext();
  EXPECT_EQ(PlayerCar(), cars[0].get()) << "from the last car control goes to the first";
  EXPECT_TRUE(cars[0]->canControl);
  EXPECT_FALSE(cars[2]->canControl);
  EXPECT_TRUE(harness.HasLog("[CarSpawnManager] Управление переключено на: " + cars[0]->gameObject().name() +
                             " (Индекс в листе: 0)"));
  spawner->ChangeCarNext();
  EXPECT_EQ(PlayerCar(), cars[1].get());
}

// Deletes with no car, with two and with one, since each case has its own message and its own
// result for control.
TEST_F(SpawningTest, RemovingHandsControlOnAndTheLastRemovalEmptiesTheScene) {
  MakeManager();
  manager->myData->availableCars = std::vector<bool>(5, true);
  manager->SaveCarInfo();
  MakeSpawnManager();
  spawner->DeleteActiveCar();
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "[CarSpawnManager] Нет активной машины для удаления!"));

  spawner->SpawnCar(1);
  spawner->spawnPoint->transform().setPosition({20, 0.5f, 0});
  spawner->SpawnCar(2);
  // Taken before the deletion, so cars[1] can be asked afterwards whether its car is gone.
  const auto cars = VehicleRegistry::Instance()->allVehicles();
  ASSERT_EQ(cars.size(), 2u);
  spawner->DeleteActiveCar();
  EXPECT_EQ(PlayerCar(), cars[0].get()) << "after the last car of the list control goes to the first";
  EXPECT_TRUE(harness.HasLog("[CarSpawnManager] Машина удалена. Управление передано на: " + cars[0]->gameObject().name()));
  // Control passes on within the call itself, but the removed car is checked only after a frame,
  // when its destruction has taken effect.
  harness.Step(kStep);
  EXPECT_FALSE(cars[1]) << "the removed car is destroyed";
  EXPECT_EQ(CarsPlaced(), 1);

  spawner->DeleteActiveCar();
  EXPECT_TRUE(harness.HasLog("[CarSpawnManager] Удалена единственная машина. Сцена пуста."));
  harness.Step(kStep);
  EXPECT_EQ(PlayerCar(), nullptr);
  EXPECT_EQ(CarsPlaced(), 0);
}

// Follows one ownership copy through two scenes, each with its own Manager, and compares it with
// the record at each step.
TEST_F(SpawningTest, TheOwnershipCopyLivesAcrossScenesAndChangesOnlyWithSaveCarInfo) {
  harness.RegisterScene("A", [] { GameObject::Create("Manager")->AddComponent<Manager>(); });
  harness.RegisterScene("B", [] { GameObject::Create("Manager")->AddComponent<Manager>(); });
  ASSERT_TRUE(harness.LoadScene("A"));
  harness.Step(kStep);
  // A copy never taken is an empty optional, which is different from a list with no cars in it.
  EXPECT_FALSE(BeamngController::avaliableCars().has_value());
  Manager::Instance()->myData->availableCars = std::vector<bool>{true, false, true};
  Manager::Instance()->SaveCarInfo();
  Manager::Instance()->myData->availableCars = std::vector<bool>{true, true, true};  // bought after the copy
  EXPECT_FALSE(BeamngController::IsOwned(1));

  // Stores the record with the purchase. Scene B creates a new Manager that gets the purchase only
  // from storage, so without this its SaveCarInfo would not make car 1 owned.
  Manager::Instance()->SaveData();
  SceneManager::LoadScene("B");
  // The frames let the scene change finish, so Instance below is scene B's manager.
  harness.StepFrames(2, kStep);
  ASSERT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(BeamngController::avaliableCars(), (std::vector<bool>{true, false, true})) << "the copy outlives scene A";
  Manager::Instance()->SaveCarInfo();
  EXPECT_TRUE(BeamngController::IsOwned(1)) << "scene B's SaveCarInfo takes the stored purchase";
  // The list has three entries, so index 3 lies just past its end and counts as not owned.
  EXPECT_FALSE(BeamngController::IsOwned(3));
}

}  // namespace
}  // namespace cc::test
