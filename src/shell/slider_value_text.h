#pragma once
// What a settings slider shows on its bar: the value it stands for in the player's language
// ("Off", "4x", "60", "75%") rather than its position. It follows the slider and the language
// every frame.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Slider;

class SliderValueText : public Component {
 public:
  Ref<Slider> slider;  // empty: the slider beside it
  std::function<std::string(float)> describe;

  void LateUpdate() override;

  // The anti-aliasing samples of a position ("Off", "2x" ...), the frame-rate cap of a position,
  // and a share of 0 to 1 in per cent.
  static std::string AntiAliasing(float position);
  static std::string FrameRate(float position);
  static std::string Percent(float share);
};

// Puts a SliderValueText on the slider's object.
SliderValueText* ShowSliderValue(Slider& slider, std::function<std::string(float)> describe);

}  // namespace cc
