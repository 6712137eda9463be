/*
 * Checks the texts shown for settings sliders, first by calling the describing functions directly
 * in Russian and English, then through a live slider whose text must keep up with its value and
 * the language as frames are stepped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_slider.h"
#include "shell/slider_value_text.h"

namespace cc {
namespace {

// The settings sliders say what their position stands for, never the position itself.
TEST(SliderValueText, SaysTheValueOfEachPosition) {
  EngineHarness h;
  struct Case {
    std::string (*describe)(float);
    float value;
    const char* ru;
    const char* en;
  };
  // Two rows pin edge cases: 2.5 still reads as position 2 ("4x", not "8x"), and frame rate 9,
  // past position 4, gives 60 fps instead of sticking at 240.
  const Case cases[] = {
      {SliderValueText::AntiAliasing, 0, "выкл", "off"}, {SliderValueText::AntiAliasing, 1, "2x", "2x"},
      {SliderValueText::AntiAliasing, 2.5f, "4x", "4x"},  {SliderValueText::AntiAliasing, 3, "8x", "8x"},
      {SliderValueText::FrameRate, 0, "30 кадр/с", "30 fps"}, {SliderValueText::FrameRate, 4, "240 кадр/с", "240 fps"},
      {SliderValueText::FrameRate, 9, "60 кадр/с", "60 fps"},  {SliderValueText::Percent, 0.1f, "10%", "10%"},
      {SliderValueText::Percent, 1, "100%", "100%"},
  };
  for (const char* locale : {"ru", "en"}) {
    ASSERT_TRUE(Localization::SetSelectedLocale(locale));
    for (const Case& c : cases)
      EXPECT_EQ(c.describe(c.value), std::string(locale) == "ru" ? c.ru : c.en) << locale << " " << c.value;
  }
}

TEST(SliderValueText, FollowsTheSliderAndTheLanguage) {
  EngineHarness h;
  auto* slider = GameObject::Create("AntiAliasingSlider")->AddComponent<Slider>();
  slider->setMaxValue(3);
  slider->setWholeNumbers(true);
  ShowSliderValue(*slider, SliderValueText::AntiAliasing);
  // Expected before any step and with no locale selected, so it relies on the harness starting in
  // Russian.
  EXPECT_EQ(slider->valueText, "выкл");
  slider->setValue(2);
  Localization::SetSelectedLocale("uz");
  h.Step();
  EXPECT_EQ(slider->valueText, "4x");
  slider->setValue(0);
  h.Step();
  // "4x" reads alike in Russian, so only this word proves the switch to "uz" took effect.
  EXPECT_EQ(slider->valueText, "o‘chiq");
}

}  // namespace
}  // namespace cc
