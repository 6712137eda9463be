// The drawn colour picker: pressing in its colour square reaches the model as the player's pick.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/ui_headless_driver.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

ColorPicker* PlacePicker(GameObject& canvas, const char* name, Vector2 topLeft, Vector2 size) {
  GameObject* object = GameObject::Create(name);
  object->transform().SetParent(&canvas.transform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  rect->pivot = {0, 1};
  rect->anchoredPosition = {topLeft.x, 720 - topLeft.y};
  rect->sizeDelta = size;
  return object->AddComponent<ColorPicker>();
}

TEST(DesktopUiColorPicker, APressInTheSquarePicksAnOpaqueColourAndALockedPickerStays) {
  EngineHarness h;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* picker = PlacePicker(*canvas, "Body", {100, 100}, {240, 200});
  picker->SetColorWithoutNotify({1, 0, 0, 0});  // red, never painted
  auto* locked = PlacePicker(*canvas, "Locked", {600, 100}, {240, 200});
  locked->SetColorWithoutNotify({1, 0, 0, 1});
  locked->setInteractable(false);
  std::vector<Color> picks;
  picker->onColorChanged.AddListener([&](Color c) { picks.push_back(c); });
  UiHeadlessDriver ui;

  // The lower left of the square is dark (low value), whatever the hue.
  ui.Click({115, 270});
  ui.Click({615, 270});
  h.Step(0.02f);
  ASSERT_FALSE(picks.empty());
  const Color picked = picker->color();
  EXPECT_LT(picked.r, 0.5f) << "a press low in the square picks a dark colour";
  EXPECT_EQ(picked.a, 1.0f) << "a picked colour is opaque";
  EXPECT_EQ(picks.back(), picked);
  EXPECT_EQ(locked->color(), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace cc
