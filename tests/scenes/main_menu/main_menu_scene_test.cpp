// The main menu carries the progress manager that starts a first run from the car catalogue.
#include <gtest/gtest.h>

#include "platform/vehicle/car_catalogue.h"
#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "progress/manager.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Loads the main menu with nothing stored, runs one frame, and checks the record the manager has
// built. Its car lists must match the catalogue in length, and one sample entry must match in name
// and price.
TEST(MainMenuScene, FirstRunRecordComesFromTheCarCatalogue) {
  EngineHarness harness;
  RegisterGameScenes(harness.engine());
  ASSERT_TRUE(harness.LoadScene(scene_names::kMainMenu));
  harness.Step();
  Manager* manager = Manager::Instance();
  ASSERT_NE(manager, nullptr);
  const auto catalogue = CarCatalogue::LoadFromContent().value();
  // Entry 5 is read below, so at least six cars are needed.
  ASSERT_GT(catalogue.cars.size(), 5u);
  ASSERT_EQ(manager->myData->availableCars->size(), catalogue.cars.size());
  ASSERT_EQ(manager->myData->nameCars->size(), catalogue.cars.size());
  ASSERT_EQ(manager->myData->priceList->size(), catalogue.cars.size());
  EXPECT_EQ((*manager->myData->nameCars)[5], catalogue.cars[5].name);
  EXPECT_EQ((*manager->myData->priceList)[5], catalogue.cars[5].price);
  EXPECT_TRUE((*manager->myData->availableCars)[0]);
  EXPECT_EQ(manager->myData->moneyFinance, 65'000'000);
  // The record must already be stored after that single frame, not just held in memory.
  EXPECT_TRUE(PlayerPrefs::HasKey("EncryptedDataKey"));
}

}  // namespace
}  // namespace cc
