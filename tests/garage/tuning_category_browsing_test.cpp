/*
 * Drives the browser that steps one slot through its variants, by button clicks and by direct Next
 * and Previous calls, and checks what lands on the car and in the shop session's basket. The tests
 * build manager, car, session and browsers first and then run a frame, because a browser looks up
 * its car and session when it starts. From then on a step previews a variant and, if there is a
 * session, puts, replaces or removes the slot's basket entry.
 */
#include <gtest/gtest.h>

#include "garage/tuning_category_manager.h"
#include "garage/tuning_scene_car_binder.h"
#include "garage/tuning_shop_session.h"
#include "garage_fixture.h"
#include "platform/ui/ui.h"

namespace cc::test {
namespace {

class TuningCategoryBrowsingTest : public GarageFixture {
 protected:
  TuningCategoryManager* MakeBrowser(const std::string& slotId, TuningShopSession* shop = nullptr) {
    GameObject* object = GameObject::Create("Category_" + slotId);
    auto* browser = object->AddComponent<TuningCategoryManager>();
    browser->slotId = slotId;
    browser->shopSession = shop;
    browser->upButton = GameObject::Create("Up_" + slotId)->AddComponent<Button>();
    browser->downButton = GameObject::Create("Down_" + slotId)->AddComponent<Button>();
    return browser;
  }
};

TEST_F(TuningCategoryBrowsingTest, UpPressesStepIntoTheBasketAndStopAtTheEnd) {
  MakeManager();
  auto* car = MakeSedan();
  auto* session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
  auto* spoiler = MakeBrowser("spoiler");
  harness.Step();
  EXPECT_EQ(spoiler->shopSession.get(), session) << "looked up when it starts";
  EXPECT_EQ(spoiler->currentCar.get(), car);

  int changes = 0;
  session->BasketChanged.Add([&] { ++changes; });
  // The index goes 0, 1, 2 and then holds at 2, so three clicks leave one entry for the slot, not
  // three.
  for (int press = 0; press < 3; ++press) spoiler->upButton->Click();
  EXPECT_EQ(Shown(*car->GetSlot("spoiler")), std::vector<int>{2});
  ASSERT_EQ(session->BasketEntries().size(), 1u);
  EXPECT_EQ(session->BasketEntries()[0].variantIndex, 2);
  EXPECT_EQ(changes, 3) << "a press at the end still rebuilds the entry";

  spoiler->downButton->Click();
  spoiler->downButton->Click();
  EXPECT_TRUE(session->BasketEntries().empty()) << "back on the enter variant";
  // The slot already stands at 0, so Previous has to hold there and not wrap round to the last
  // variant.
  spoiler->Previous();
  EXPECT_EQ(car->GetCurrentIndex("spoiler"), 0);
}

TEST_F(TuningCategoryBrowsingTest, OneVariantSlotsAndMissingSlotsLeaveTheBasketEmpty) {
  MakeManager();
  auto* car = MakeSedan();
  // With a single variant, index 0 is both ends and neither button has anywhere to go. The roof
  // slot does not exist on the car at all, so its clicks must be harmless.
  AddSlot(*car, "bumper", 1);
  auto* session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
  auto* bumper = MakeBrowser("bumper");
  auto* roof = MakeBrowser("roof");
  harness.Step();

  bumper->upButton->Click();
  bumper->downButton->Click();
  roof->upButton->Click();
  roof->downButton->Click();
  EXPECT_FALSE(roof->CanUse());
  EXPECT_EQ(car->GetCurrentIndex("bumper"), 0);
  EXPECT_TRUE(session->BasketEntries().empty());
}

TEST_F(TuningCategoryBrowsingTest, WithoutASessionTheBrowserOnlyPreviews) {
  MakeManager();
  auto* car = MakeSedan();
  auto* lights = MakeBrowser("front_lights");
  harness.Step();
  EXPECT_EQ(lights->fallbackPrice, 2000);
  lights->Next();
  lights->Next();
  EXPECT_EQ(Shown(*car->GetSlot("front_lights")), std::vector<int>{2});
  EXPECT_EQ(Record().moneyFinance, Datas::kStartingMoney);
  EXPECT_TRUE(Record().installedTuningParts->empty());
}

TEST_F(TuningCategoryBrowsingTest, TheBinderStartsTheShopOnItsCarAndHandsItToEveryBrowser) {
  MakeManager();
  auto* sedan = MakeSedan();
  auto* session = GameObject::Create("Shop")->AddComponent<TuningShopSession>();
  auto* lights = MakeBrowser("front_lights", session);
  auto* spoiler = MakeBrowser("spoiler", session);
  auto* binder = GameObject::Create("Binder")->AddComponent<TuningSceneCarBinder>();
  binder->categoryManagers.emplace();  // empty: every browser of the scene
  harness.Step();
  ASSERT_EQ(binder->categoryManagers->size(), 2u);
  EXPECT_EQ(binder->currentCar.get(), sedan);
  EXPECT_EQ(binder->shopSession.get(), session);

  lights->Next();
  ASSERT_EQ(session->BasketEntries().size(), 1u);

  // Switching to another car: the session restarts on it and the browsers follow.
  auto* pickup = MakeCar("Pickup");
  AddSlot(*pickup, "front_lights", 2);
  AddSlot(*pickup, "spoiler", 2);
  harness.Step();
  // One call moves the whole shop: the session drops the sedan's lights entry as it restarts, and
  // both browsers now act on the pickup. The Next below therefore leaves the sedan's spoiler at 0.
  binder->SetCurrentCar(pickup);
  EXPECT_EQ(session->CurrentCar(), pickup);
  EXPECT_TRUE(session->BasketEntries().empty());
  EXPECT_EQ(lights->currentCar.get(), pickup);
  EXPECT_EQ(spoiler->currentCar.get(), pickup);
  spoiler->Next();
  // A part id joins car, slot and variant index with underscores.
  EXPECT_EQ(session->BasketEntries().at(0).partId, "Pickup_spoiler_1");
  EXPECT_EQ(sedan->GetCurrentIndex("spoiler"), 0);
}

}  // namespace
}  // namespace cc::test
