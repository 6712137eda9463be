/*
 * Turns a slider's position into the text on its bar: LateUpdate calls the describe function it
 * was given, and the static functions supply such texts for the settings.
 */
#include "shell/slider_value_text.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_slider.h"
#include "shell/adjust_qualityy.h"

namespace cc {

void SliderValueText::LateUpdate() {
  Slider* control = slider ? slider.get() : GetComponent<Slider>();
  if (control == nullptr || !describe) return;
  std::string text = describe(control->value());
  // Written only when the text differs, so an unchanged value leaves the slider alone.
  if (control->valueText != text) control->valueText = std::move(text);
}

std::string SliderValueText::AntiAliasing(float position) {
  const int samples = AdjustQualityy::SamplesForPosition(AdjustQualityy::SliderPosition(position));
  return samples <= 1 ? Translate("settings.aaOff") : std::to_string(samples) + "x";
}

std::string SliderValueText::FrameRate(float position) {
  return Translate("settings.fpsValue", {std::to_string(AdjustQualityy::FrameRateForPosition(AdjustQualityy::SliderPosition(position)))});
}

std::string SliderValueText::Percent(float share) {
  // A NaN or infinite share reads as 0%; 0.75 gives 75%.
  const float shown = std::isfinite(share) ? share * 100.0f : 0.0f;
  return std::to_string(std::lround(shown)) + "%";
}

SliderValueText* ShowSliderValue(Slider& slider, std::function<std::string(float)> describe) {
  auto* shown = slider.gameObject().AddComponent<SliderValueText>();
  shown->slider = &slider;
  shown->describe = std::move(describe);
  // Called once by hand so the text is there before the next frame's update.
  shown->LateUpdate();
  return shown;
}

}  // namespace cc
