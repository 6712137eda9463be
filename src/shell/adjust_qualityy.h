#pragma once
// The graphics and sound controls of the settings screen: anti-aliasing, frame-rate cap, render
// scale, quality level, master volume, shadows and ambient occlusion. Applies the stored choices
// when its scene starts.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/light.h"
#include "platform/render/render_pipeline.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_slider.h"

namespace cc {

class AdjustQualityy : public Component {
 public:
  static constexpr const char* kAntiAliasingKey = "Saved_AA_Setting";
  static constexpr const char* kFrameRateKey = "Saved_FPS_Setting";
  static constexpr const char* kRenderScaleKey = "RenderScaler";
  static constexpr const char* kSoundKey = "SoundS";
  static constexpr int kDefaultAntiAliasing = 0;
  static constexpr int kDefaultFrameRate = 1;

  // Multisample count of an anti-aliasing position, and the cap of a frame-rate position.
  // A slider value taken to the nearest whole position, halves to even; a value no slider can
  // give (NaN, infinities) reads as a position no table has.
  static int SliderPosition(float sliderValue);
  static int SamplesForPosition(int position);
  static int FrameRateForPosition(int position);

  Ref<Slider> slider;  // render scale
  Ref<Slider> aaSlider;
  Ref<Slider> fpsSlider;
  Ref<Slider> SoundSlider;
  Ref<Dropdown> dropdown;  // quality levels
  RenderPipelinePtr urpAsset;
  std::shared_ptr<RenderFeature> ao;
  Ref<Light> dl;
  bool isShadow = true;
  bool isActiveAO = true;

  AdjustQualityy() = default;
  AdjustQualityy(const AdjustQualityy& other);

  void Start() override;

  void SetAntiAliasing(float sliderValue);
  void onFPSchanged(float sliderValue);
  void OnSliderChanged(float value);
  void OnSoundChanged(float value);
  void SetQuality(int qualityIndex);
  void DlOff();
  void OccOff();
};

}  // namespace cc
