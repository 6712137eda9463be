// The main menu in the window: Enter in the promo field redeems the code, the answer shows
// below the button without moving it, and the counters carry their labels.
#include <gtest/gtest.h>

#include "platform/desktop/ui_headless_driver.h"
#include "platform/desktop/ui_layout.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Plays the promo code through simulated mouse and keyboard input and compares where widgets are
// drawn before and after. DrawnAt searches the draw list of a 720-high window by object name and
// returns an empty rectangle when nothing of that name is drawn. The test takes its positions
// first, redeems the code, then measures the button again.
ScreenRect DrawnAt(const char* name) {
  for (const UiDrawItem& item : CollectUiDrawItems(720))
    if (item.widget->gameObject().name() == name) return item.rect;
  return {};
}

TEST(MainMenuLayout, EnterRedeemsThePromoCodeAndTheAnswerLeavesTheButtonInPlace) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.StepFrames(2);
  const std::int64_t before = Manager::Instance()->myData->moneyFinance;
  const ScreenRect field = DrawnAt("InputPromo");
  const ScreenRect button = DrawnAt("PromoConfirm");
  // An empty rectangle here would mean the field is not drawn, and the click below would miss it.
  ASSERT_GT(field.width, 0);

  UiHeadlessDriver ui;
  // Clicking the middle of the field gives it the focus, so the typed text goes there.
  ui.Click({field.xMin + field.width / 2, field.yMin + field.height / 2});
  ui.Type("SUNGATE");
  ui.Frame();
  ui.PressEnter();
  h.StepFrames(2);
  // Compared with the balance read earlier, so the starting sum does not matter.
  EXPECT_EQ(Manager::Instance()->myData->moneyFinance, before + 1200000) << "Enter redeemed the code";
  EXPECT_TRUE(GameObject::Find("PromoActive") != nullptr) << "the answer shows";
  const ScreenRect after = DrawnAt("PromoConfirm");
  EXPECT_EQ(after.xMin, button.xMin);
  EXPECT_EQ(after.yMin, button.yMin) << "the button did not move";
  EXPECT_FALSE(DrawnAt("PromoActiveText").Overlaps(after)) << "the answer sits beside the button, not on it";

  EXPECT_EQ(GameObject::Find("MoneyLabel")->GetComponent<Text>()->text, "Деньги:");
  EXPECT_EQ(GameObject::Find("CoinsLabel")->GetComponent<Text>()->text, "Монеты:");
  EXPECT_EQ(GameObject::Find("ShopMoneyText"), nullptr) << "the money shows once";
}

}  // namespace
}  // namespace cc
