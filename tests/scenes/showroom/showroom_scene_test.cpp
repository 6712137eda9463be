// The showroom scene as the player meets it: reached from the menu, every catalogue car on the
// turntable, a purchase refused for lack of money and one made, the chosen car driven on the map.
#include <gtest/gtest.h>

#include <string>

#include "analytics/analytics_sdk_activator.h"
#include "cars/car_showroom.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Plays one continuous visit: menu, showroom, refused purchase, successful purchase, selection,
// then the map with the chosen car. The steps depend on each other, since the money set on the
// shared record decides the purchase, the purchase allows the selection, and the stored selection
// decides which car the map places. Buttons are clicked directly through Press, and frames are
// stepped only where a scene has to change or a placed car has to appear.
constexpr double kStep = 0.02;

// Fails when the object, its button or its interactable state is missing, so a click on a disabled
// button cannot pass for a real one. The click handler runs inside the call, which is why the
// checks after it need no frame.
void Press(const char* name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name;
  Button* button = object->GetComponent<Button>();
  ASSERT_TRUE(button != nullptr && button->IsInteractable()) << name;
  button->Click();
}

// A missing object counts as not shown, the same as one that is inactive itself or under an
// inactive parent.
bool Shown(const char* name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr && object->activeInHierarchy();
}

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

TEST(ShowroomScene, FromTheMenuABuyRefusedThenMadeAndTheChosenCarOnTheMap) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  AnalyticsSdkActivator::Activate();
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.Step(kStep);
  Press("ShowroomButton");  // through the menu's loading screen
  // The loading screen takes an unfixed number of frames, so the loop stops at the showroom or
  // after 600 frames, which is 12 s of game time.
  for (int frame = 0; frame < 600 && SceneManager::ActiveSceneName() != scene_names::kShowroom; ++frame) h.Step(kStep);
  h.StepFrames(3, kStep);
  ASSERT_EQ(SceneManager::ActiveSceneName(), scene_names::kShowroom);
  auto* showroom = FindObjectOfType<CarShowroom>();
  ASSERT_NE(showroom, nullptr);
  // The test works on index 2, so at least three cars are needed.
  ASSERT_GT(VehicleKit::Get().carCount(), 2);
  ASSERT_EQ(showroom->_spawnedVehicles.size(), static_cast<std::size_t>(VehicleKit::Get().carCount()));
  EXPECT_EQ(GameObject::Find("ShowroomCarName")->GetComponent<Text>()->text, VehicleKit::Get().cars()[0].displayName);

  // A reference to the live record, so the amounts written here are the ones the showroom checks
  // and spends.
  Datas& record = *Manager::Instance()->myData;
  const std::int64_t price = (*record.priceList)[2];
  // One unit short of the price is the highest amount that must still be refused; later the exact
  // price is accepted and leaves 0.
  record.moneyFinance = price - 1;
  Press("NextCarButton");
  Press("NextCarButton");
  ASSERT_EQ(showroom->selectedIndex, 2);
  EXPECT_FALSE(Shown("SelectButton"));
  Press("BuyButton");
  EXPECT_TRUE(Shown("NoPanel"));
  EXPECT_FALSE((*record.availableCars)[2]);
  Press("NoPanelClose");
  EXPECT_FALSE(Shown("NoPanel"));

  record.moneyFinance = price;
  // Empties the log so that the purchase event found below can only come from the second press.
  h.ClearLogs();
  Press("BuyButton");
  EXPECT_EQ(record.moneyFinance, 0);
  EXPECT_TRUE((*record.availableCars)[2]);
  EXPECT_TRUE(h.HasLog("<color=blue>[Analytics]</color> car_purchased - {\"name\":\"" +
                       VehicleKit::Get().cars()[2].model()->name() + "\"}"));
  Press("SelectButton");
  // The fallback of -1 is no valid index, so a choice that was never stored cannot look like a
  // result.
  EXPECT_EQ(PlayerPrefs::GetInt(CarShowroom::kSelectedCarKey, -1), 2);
  EXPECT_TRUE(Shown("ShowroomDrive"));
  EXPECT_FALSE(Shown("ShowroomBrowse"));

  Press("ShowroomMapButton");
  h.StepFrames(3, kStep);
  ASSERT_EQ(SceneManager::ActiveSceneName(), scene_names::kMap);
  ASSERT_NE(PlayerCar(), nullptr);
  EXPECT_EQ(PlayerCar()->gameObject().name(), VehicleKit::Get().cars()[2].model()->name() + "(Clone)");

  // The map's car panel names the chosen car and places that one, not the first of the list.
  h.StepFrames(2, kStep);
  EXPECT_EQ(GameObject::Find("CarPickName")->GetComponent<Text>()->text, VehicleKit::Get().cars()[2].displayName);
  // Kept to tell the cars apart: both have the same name, so only the pointer shows that a new one
  // became active.
  CarController* first = PlayerCar();
  Press("SpawnCarButton");
  h.StepFrames(2, kStep);
  ASSERT_NE(PlayerCar(), nullptr);
  EXPECT_NE(PlayerCar(), first) << "a second car was placed";
  EXPECT_EQ(PlayerCar()->gameObject().name(), VehicleKit::Get().cars()[2].model()->name() + "(Clone)");
}

}  // namespace
}  // namespace cc
