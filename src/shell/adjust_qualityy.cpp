/*
 * Connects the settings screen's sliders and toggles to the renderer, the frame pacing and the
 * audio volume, and keeps the slider choices in the player preferences. Start reads the stored
 * values, sets up each slider that is assigned and then applies anti-aliasing and frame rate
 * through the same handlers the sliders call. Those two are stored as slider positions, and small
 * tables turn a position into a sample count or a frame cap. The shadow and occlusion toggles keep
 * their state in flags that are not stored.
 */
#include "shell/adjust_qualityy.h"

#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/base/math.h"
#include "platform/base/text.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

int Position(float sliderValue) { return AdjustQualityy::SliderPosition(sliderValue); }

}  // namespace

int AdjustQualityy::SliderPosition(float sliderValue) {
  // -1 matches no case in either table, so such a value ends up at the defaults of 1 sample and 60
  // frames a second.
  if (!std::isfinite(sliderValue)) return -1;
  // The clamp keeps the cast within the range of int. Halves go to the even neighbour: 1.5 and 2.5
  // both give 2.
  return static_cast<int>(RoundHalfToEven(Clamp(sliderValue, -1e9f, 1e9f)));
}

int AdjustQualityy::SamplesForPosition(int position) {
  switch (position) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    // Covers position 0, which means no multisampling, as well as anything out of range.
    default: return 1;
  }
}

int AdjustQualityy::FrameRateForPosition(int position) {
  switch (position) {
    case 0: return 30;
    case 2: return 90;
    case 3: return 120;
    case 4: return 240;
    // Position 1, the default setting, lands here along with anything out of range.
    default: return 60;
  }
}

// Members are copied by hand, so a field added to the class must be added here too or copies will
// start with its default.
AdjustQualityy::AdjustQualityy(const AdjustQualityy& other)
    : Component(other),
      slider(other.slider),
      aaSlider(other.aaSlider),
      fpsSlider(other.fpsSlider),
      SoundSlider(other.SoundSlider),
      dropdown(other.dropdown),
      urpAsset(other.urpAsset),
      ao(other.ao),
      dl(other.dl),
      isShadow(other.isShadow),
      isActiveAO(other.isActiveAO) {}

void AdjustQualityy::Start() {
  urpAsset = QualitySettings::renderPipeline();
  // The current quality level may have no pipeline of its own; the project-wide default is then
  // used.
  if (urpAsset == nullptr) urpAsset = GraphicsSettings::defaultRenderPipeline();
  const int antiAliasing = PlayerPrefs::GetInt(kAntiAliasingKey, kDefaultAntiAliasing);
  const int frameRate = PlayerPrefs::GetInt(kFrameRateKey, kDefaultFrameRate);
  if (urpAsset == nullptr) {
    Log::Error("No URP Asset found in Quality or Graphics settings!");
    return;
  }

  if (Slider* aa = aaSlider.get()) {
    aa->setWholeNumbers(true);
    aa->setMinValue(0);
    aa->setMaxValue(3);
    // The value is set before the listener is added, so restoring it does not call the handler;
    // the explicit calls further down apply it once.
    aa->setValue(static_cast<float>(antiAliasing));
    aa->onValueChanged.AddListener(this, &AdjustQualityy::SetAntiAliasing);
  }
  if (Slider* fps = fpsSlider.get()) {
    fps->setWholeNumbers(true);
    fps->setMinValue(0);
    fps->setMaxValue(4);
    fps->setValue(static_cast<float>(frameRate));
    fps->onValueChanged.AddListener(this, &AdjustQualityy::onFPSchanged);
  }
  if (Dropdown* levels = dropdown.get()) {
    // Shows the level already in force; this class attaches no listener to the drop-down.
    levels->setValue(QualitySettings::GetQualityLevel());
    levels->RefreshShownValue();
  } else {
    Log::Warning("AdjustQualityy: no quality drop-down assigned");
  }
  if (Slider* scale = slider.get()) {
    scale->setMinValue(0.1f);
    scale->setMaxValue(1);
    if (PlayerPrefs::HasKey(kRenderScaleKey)) {
      urpAsset->setRenderScale(PlayerPrefs::GetFloat(kRenderScaleKey, scale->value()));
      // Reads the scale back from the pipeline, so the slider shows what the pipeline holds, not
      // the raw stored number.
      scale->setValue(urpAsset->renderScale());
    }
    // Bound on a first run too, so the player's first change of the scale is applied and kept.
    scale->onValueChanged.AddListener(this, &AdjustQualityy::OnSliderChanged);
  }
  if (PlayerPrefs::HasKey(kSoundKey)) AudioListener::setVolume(PlayerPrefs::GetFloat(kSoundKey));

  // Called directly so that the settings take effect even without sliders. The handlers also write
  // to the preferences, so a first run stores positions 0 and 1.
  SetAntiAliasing(static_cast<float>(antiAliasing));
  onFPSchanged(static_cast<float>(frameRate));
  if (Slider* sound = SoundSlider.get()) {
    sound->onValueChanged.AddListener(this, &AdjustQualityy::OnSoundChanged);
  } else {
    Log::Warning("AdjustQualityy: no sound slider assigned");
  }
}

void AdjustQualityy::SetAntiAliasing(float sliderValue) {
  // Without a pipeline nothing is applied, and the stored choice stays as it was.
  if (urpAsset == nullptr) return;
  const int position = Position(sliderValue);
  const int samples = SamplesForPosition(position);
  urpAsset->setMsaaSampleCount(samples);
  // Stores the position, not the count: position 2 sets 4 samples and saves 2, which Start can
  // give straight back to the slider.
  PlayerPrefs::SetInt(kAntiAliasingKey, position);
  PlayerPrefs::Save();
  Log::Info(FormatIndexed("[MSAA Settings] Anti-Aliasing changed to: {0}x", samples));
}

void AdjustQualityy::onFPSchanged(float sliderValue) {
  const int position = Position(sliderValue);
  const int cap = FrameRateForPosition(position);
  // The vehicle kit has a frame-rate limit of its own, which is kept equal to the application's;
  // without an engine or kit only the application's is set.
  if (Engine* engine = Engine::Current(); engine != nullptr && engine->FindSystem<VehicleKit>() != nullptr)
    engine->FindSystem<VehicleKit>()->settings().maxFrameRate = cap;
  Application::setTargetFrameRate(cap);
  PlayerPrefs::SetInt(kFrameRateKey, position);
  PlayerPrefs::Save();
  Log::Info(FormatIndexed("[Graphics] Max FPS changed to: {0}", cap));
}

void AdjustQualityy::OnSliderChanged(float value) {
  if (urpAsset != nullptr) urpAsset->setRenderScale(value);
  const Slider* scale = slider.get();
  // The slider's own value is preferred, and the argument is used only when no slider is assigned.
  PlayerPrefs::SetFloat(kRenderScaleKey, scale != nullptr ? scale->value() : value);
}

void AdjustQualityy::OnSoundChanged(float value) {
  AudioListener::setVolume(value);
  const Slider* sound = SoundSlider.get();
  PlayerPrefs::SetFloat(kSoundKey, sound != nullptr ? sound->value() : value);
}

void AdjustQualityy::SetQuality(int qualityIndex) { QualitySettings::SetQualityLevel(qualityIndex); }

void AdjustQualityy::DlOff() {
  // The flag still holds the old state here: true means shadows are on, so this call turns them
  // off, and the next one brings back soft shadows.
  if (Light* light = dl.get()) light->shadows = isShadow ? LightShadows::None : LightShadows::Soft;
  isShadow = !isShadow;
}

void AdjustQualityy::OccOff() {
  // Flipped before use, so the render feature receives the new state; the flag changes even when
  // no feature is assigned.
  isActiveAO = !isActiveAO;
  if (ao != nullptr) ao->isActive = isActiveAO;
}

}  // namespace cc
