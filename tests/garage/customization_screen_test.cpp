// The garage's category menu (panels, highlight, what the current car supports, the orbit camera)
// and the coin-unlocked tools.
#include <gtest/gtest.h>

#include "garage/customization_canvas.h"
#include "garage/tuning_shop.h"
#include "paint_fixture.h"
#include "progress/money_script.h"

namespace cc::test {
namespace {

// Adds menu parts to the kit car scene. The buttons carry an Image because the canvas marks the
// pressed category through its colour.
class CustomizationCanvasTest : public PaintFixture {
 protected:
  Button* MakeButton(const char* name, Color color = {0.8f, 0.8f, 0.9f, 1}) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Image>()->color = color;
    return object->AddComponent<Button>();
  }
  // Panels start hidden, so a panel found active later was opened by the canvas.
  GameObject* MakePanel(const char* name) {
    GameObject* panel = GameObject::Create(name);
    panel->SetActive(false);
    return panel;
  }
  // Suits tests that do not look at the normal button colour: buttons assigned afterwards come too
  // late for the canvas to read a colour from them on waking.
  void MakeCanvas() {
    canvas = GameObject::Create("Canvas")->AddComponent<CustomizationCanvas>();  // wakes at once
  }
  CustomizationCanvas* canvas = nullptr;
};

TEST_F(CustomizationCanvasTest, OnePanelAtATimeWithThePressedButtonHighlighted) {
  auto* paint = MakeButton("Paint", {0.3f, 0.3f, 0.4f, 1});
  auto* rims = MakeButton("Rims");
  auto* plates = MakeButton("Plates");
  GameObject* canvasObject = GameObject::Create("Canvas");
  // A component added to an active object wakes at once, before its fields can be set. Keeping the
  // object inactive holds that back until the paint button is assigned, which the canvas needs for
  // the normal colour.
  canvasObject->SetActive(false);
  canvas = canvasObject->AddComponent<CustomizationCanvas>();
  canvas->bodyPaintButton = paint;
  canvas->rimButton = rims;
  canvas->nomerButton = plates;
  canvas->colorClass = MakePanel("ColorPanel");
  canvas->wheelClass = MakePanel("WheelPanel");
  canvas->colorBuyWindow = GameObject::Create("ColorBuy");
  canvasObject->SetActive(true);  // wakes now: the normal colour is the paint button's
  EXPECT_EQ(canvas->orgButtonColor, Color(0.3f, 0.3f, 0.4f, 1));

  // Choosing a category opens its panel and makes its buy window the current one. A second press
  // must not work as a toggle and close the panel again.
  canvas->SelectColor();
  canvas->SelectColor();  // twice: still shown
  EXPECT_TRUE(canvas->colorClass->activeSelf());
  EXPECT_EQ(canvas->currentBuyWindow.get(), canvas->colorBuyWindow.get());
  // Wheels have no buy window here, so the current one must become null and not stay on the colour
  // window of the previous category.
  canvas->SelectWheels();
  EXPECT_FALSE(canvas->colorClass->activeSelf());
  EXPECT_TRUE(canvas->wheelClass->activeSelf());
  EXPECT_EQ(canvas->currentClass.get(), canvas->wheelClass.get());
  EXPECT_EQ(canvas->currentBuyWindow.get(), nullptr);

  // A colour of its own for the plate button, so that a reset to the paint button's 0.3, 0.3, 0.4
  // would be noticed.
  plates->GetComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  // The pressed button turns green, and the paint button gets the colour remembered on waking.
  canvas->CheckButtonColors(rims);
  EXPECT_EQ(rims->GetComponent<Image>()->color, Color(0, 1, 0, 1));
  EXPECT_EQ(paint->GetComponent<Image>()->color, Color(0.3f, 0.3f, 0.4f, 1));
  EXPECT_EQ(plates->GetComponent<Image>()->color, Color(0.1f, 0.1f, 0.1f, 1)) << "not one of the reset buttons";
}

// Two separate states are followed here. Whether a button is visible depends on the managers the
// current car has, while whether it can be pressed is lost when there is no car.
TEST_F(CustomizationCanvasTest, OnlyTheCategoriesTheCurrentCarSupportsAreShown) {
  GameObject* car = MakeKitCar();
  harness.Step();
  auto* manager = GameObject::Create("Customization")->AddComponent<CustomizationManager>();
  MakeCanvas();
  canvas->bodyPaintButton = MakeButton("Paint");
  canvas->rimButton = MakeButton("Rims");
  canvas->rimColorButton = MakeButton("RimColour");
  canvas->upgradeButton = MakeButton("Upgrades");
  canvas->spoilersButton = MakeButton("Spoilers");
  canvas->sirensButton = MakeButton("Sirens");
  canvas->speedUpgradeLevel = GameObject::Create("Speed")->AddComponent<Text>();

  // No current vehicle: the buttons stop working.
  harness.Step();
  EXPECT_FALSE(canvas->bodyPaintButton->interactable());
  EXPECT_FALSE(canvas->rimButton->interactable());

  auto* applier = car->GetComponent<CustomizationApplier>();
  // The canvas takes the car from the customisation manager on its next step, so the vehicle and
  // its engine level are set before stepping.
  manager->vehicle = applier;
  applier->upgradeManager->engineLevel = 3;
  harness.Step();
  EXPECT_TRUE(canvas->bodyPaintButton->gameObject().activeSelf());
  EXPECT_TRUE(canvas->rimButton->gameObject().activeSelf());
  EXPECT_TRUE(canvas->rimColorButton->gameObject().activeSelf());
  EXPECT_TRUE(canvas->upgradeButton->gameObject().activeSelf());
  EXPECT_FALSE(canvas->spoilersButton->gameObject().activeSelf()) << "the kit car has no spoiler manager";
  EXPECT_FALSE(canvas->sirensButton->gameObject().activeSelf());
  EXPECT_EQ(canvas->speedUpgradeLevel->text, "3");
  EXPECT_FALSE(canvas->bodyPaintButton->interactable()) << "made unusable once, not made usable again";

  // Clearing the references is enough to hide the buttons one step later, which shows that support
  // is checked again while the menu runs and not only when a car is chosen.
  applier->paintManager.reset();
  applier->wheelManager.reset();
  harness.Step();
  EXPECT_FALSE(canvas->bodyPaintButton->gameObject().activeSelf());
  EXPECT_FALSE(canvas->rimButton->gameObject().activeSelf());
  EXPECT_FALSE(canvas->rimColorButton->gameObject().activeSelf());
}

// The calls are static and look for the camera themselves, so they must cope with a scene that has
// none.
TEST_F(CustomizationCanvasTest, CameraControlsReachTheOrbitCameraAndNeedNone) {
  CustomizationCanvas::ToggleAutoRotation(false);  // no camera yet: nothing happens
  auto* camera = GameObject::Create("Camera")->AddComponent<ShowroomCamera>();
  // This is the first call that can reach a camera, since the one above ran before it existed. The
  // two inputs below arrive unchanged, sign included.
  CustomizationCanvas::ToggleAutoRotation(false);
  CustomizationCanvas::SetHorizontal(-30);
  CustomizationCanvas::SetVertical(12);
  EXPECT_FALSE(camera->orbitingNow);
  EXPECT_EQ(camera->horizontalInput, -30);
  EXPECT_EQ(camera->verticalInput, 12);

  auto* demo = GameObject::Create("Demo")->AddComponent<CustomizationDemo>();
  // Switched on by hand first, so that the false below can only come from the static call.
  demo->customizationEnabled = true;
  CustomizationCanvas::DisableCustomization();
  EXPECT_FALSE(demo->customizationEnabled);
}

// ---- tools bought with coins ----

class TuningShopTest : public ::testing::Test {
 protected:
  EngineHarness harness;
  // The tool finds its button on its own object, so the Button has to be there as well. The name,
  // price, lock and price text are filled in after the component is added but before the test
  // steps, because the tool reads them when it starts. The name also forms the preference key of
  // the unlock, so two tools in a test need different names.
  TuningShop* MakeTool(const char* name, std::int32_t price) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Button>();
    auto* tool = object->AddComponent<TuningShop>();
    tool->ToolName = name;
    tool->price = price;
    tool->block = GameObject::Create(std::string(name) + "Lock");
    tool->blockPrice = GameObject::Create(std::string(name) + "Price")->AddComponent<Text>();
    return tool;
  }
  // The counter that shows the coins; a purchase has to update it along with the stored amount.
  MoneyScript* MakeCoins() {
    GameObject* object = GameObject::Create("Coins");
    auto* coins = object->AddComponent<MoneyScript>();
    coins->moneytxt = GameObject::Create("CoinsText")->AddComponent<Text>();
    return coins;
  }
};

TEST_F(TuningShopTest, AToolUnlocksOnlyWithEnoughCoinsAndOnlyOnce) {
  // One coin short of the price of 300, to test the edge of the comparison.
  PlayerPrefs::SetInt("Money", 299);
  MoneyScript* coins = MakeCoins();
  TuningShop* tool = MakeTool("RandomPaint", 300);
  harness.Step();
  EXPECT_FALSE(tool->btb->interactable());
  EXPECT_EQ(tool->blockPrice->text, "300");
  EXPECT_TRUE(tool->block->activeSelf());

  // A refused purchase leaves everything as it was: the coins stay, no unlock key is written and
  // the button remains unusable.
  tool->OnButtonDown();
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 299);
  EXPECT_FALSE(PlayerPrefs::HasKey("RandomPaintAcces"));
  EXPECT_FALSE(tool->btb->interactable());

  // The amount is changed directly in the preferences and no step follows, so the tool must read
  // the stored coins on each press. Exactly the price is enough: 300 - 300 leaves 0.
  PlayerPrefs::SetInt("Money", 300);  // a coin picked up meanwhile
  tool->OnButtonDown();
  EXPECT_EQ(PlayerPrefs::GetInt("RandomPaintAcces"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 0);
  // The counter and its text are already right without another step, so the purchase itself
  // refreshes them.
  EXPECT_EQ(coins->money, 0);
  EXPECT_EQ(coins->moneytxt->text, "0");
  EXPECT_TRUE(tool->btb->interactable());
  EXPECT_FALSE(tool->block->activeSelf());
  EXPECT_FALSE(tool->blockPrice->gameObject().activeSelf());

  // Enough coins for three more purchases, so only the unlocked state can stop the tool from
  // charging again.
  PlayerPrefs::SetInt("Money", 1000);
  tool->OnButtonDown();
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 1000) << "an unlocked tool keeps the coins";
}

TEST_F(TuningShopTest, AToolUnlockedInAnEarlierRunStartsUsableAndALockedOneDoesNot) {
  // The key is the tool's name followed by "Acces". It has to be stored before the step, since the
  // tool decides at start whether to drop its lock.
  PlayerPrefs::SetInt("ChromeAcces", 1);
  TuningShop* unlocked = MakeTool("Chrome", 500);
  // No key exists for this name, so the tool stays locked beside the unlocked one: unlocks are
  // kept per tool.
  TuningShop* locked = MakeTool("Neon", 500);
  harness.Step();
  EXPECT_TRUE(unlocked->btb->interactable());
  EXPECT_FALSE(unlocked->block->activeSelf());
  EXPECT_FALSE(unlocked->blockPrice->gameObject().activeSelf());
  EXPECT_FALSE(locked->btb->interactable());
  EXPECT_TRUE(locked->block->activeSelf());
}

}  // namespace
}  // namespace cc::test
