// The colour picker's model: what it holds, when it tells its listeners, and its hue, saturation
// and value view.
#include "platform/ui/ui_color_picker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

// Of five calls two are heard. Red is new, red again is silent, and green is set without notice.
// {2, -1, 0.5, 1} becomes {1, 0, 0.5, 1}, which differs from green and is heard. The NaN colour is
// refused as a whole, so the last good one stays.
TEST(ColorPickerModel, SettingNotifiesOnlyOnAChangeAndKeepsComponentsInRange) {
  EngineHarness h;
  auto* picker = GameObject::Create("Picker")->AddComponent<ColorPicker>();
  std::vector<Color> heard;
  picker->onColorChanged.AddListener([&](Color c) { heard.push_back(c); });

  picker->setColor({1, 0, 0, 1});
  picker->setColor({1, 0, 0, 1});  // the same colour: nobody is told
  picker->SetColorWithoutNotify({0, 1, 0, 1});
  picker->setColor({2, -1, 0.5f, 1});  // out of range: clamped
  picker->setColor({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1});  // refused
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], Color(1, 0, 0, 1));
  EXPECT_EQ(heard[1], Color(1, 0, 0.5f, 1));
  EXPECT_EQ(picker->color(), Color(1, 0, 0.5f, 1));
}

TEST(ColorPickerModel, HueSaturationAndValueReadBackAndKeepTheAlpha) {
  EngineHarness h;
  auto* picker = GameObject::Create("Picker")->AddComponent<ColorPicker>();
  picker->SetColorWithoutNotify({1, 1, 1, 0});
  struct Case {
    float h, s, v;
  };
  // Hues stay below 1, because hue is a circle on which 1 is the same red as 0. Saturation and
  // value stay above 0, because a grey or black has no hue to read back. The 0.95 lies between
  // magenta and red.
  for (const Case c : {Case{0, 1, 1}, Case{1.0f / 3, 0.5f, 0.8f}, Case{0.6f, 0.25f, 0.4f}, Case{0.95f, 1, 0.5f}}) {
    picker->SetHSV(c.h, c.s, c.v);
    float hue = 0, saturation = 0, value = 0;
    picker->GetHSV(hue, saturation, value);
    EXPECT_NEAR(hue, c.h, 1e-4) << c.h;
    EXPECT_NEAR(saturation, c.s, 1e-4) << c.h;
    EXPECT_NEAR(value, c.v, 1e-4) << c.h;
    EXPECT_EQ(picker->color().a, 0.0f) << "the hue view leaves the alpha alone";
  }
  picker->SetColorWithoutNotify({0.5f, 0.5f, 0.5f, 1});
  // Started at values the checks below reject, so each result must really be written. A grey has
  // no hue, and 0 is reported for it.
  float hue = 1, saturation = 1, value = 0;
  picker->GetHSV(hue, saturation, value);
  EXPECT_EQ(hue, 0.0f);
  EXPECT_EQ(saturation, 0.0f);
  EXPECT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace cc
