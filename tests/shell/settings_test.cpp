// Graphics, sound and traffic settings: what each control applies to the game and what it
// stores, and what the settings screen applies from the store when it starts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "platform/ui/localization.h"
#include "platform/vehicle/vehicle_kit.h"
#include "shell/adjust_qualityy.h"
#include "shell/fps_controller.h"
#include "shell/fps_counter.h"
#include "shell/interface_language.h"
#include "shell/traffic_saver.h"

namespace cc {
namespace {

// Checks the settings components against the global state they change: pipeline, frame cap,
// volume, locale and stored preferences. Tests of the settings screen first prepare preferences or
// pipelines, then call Screen(), whose single frame runs the start-up that reads them; values
// written later would miss that start-up. After it the tests move controls or call handlers and
// compare both the applied and the stored value. The traffic, frame rate and language tests build
// their own components on the same engine.
class SettingsTest : public ::testing::Test {
 protected:
  // The settings screen with every control; started by the first frame.
  AdjustQualityy& Screen() {
    auto* settings = GameObject::Create("Settings")->AddComponent<AdjustQualityy>();
    settings->slider = GameObject::Create("RenderScale")->AddComponent<Slider>();
    settings->aaSlider = GameObject::Create("AntiAliasing")->AddComponent<Slider>();
    settings->fpsSlider = GameObject::Create("FrameRate")->AddComponent<Slider>();
    settings->SoundSlider = GameObject::Create("Sound")->AddComponent<Slider>();
    // The position is set before the first frame, when the screen has not started yet, so it
    // neither changes the volume nor stores anything.
    settings->SoundSlider->setValue(1);
    settings->slider->setMaxValue(1);
    settings->slider->setValue(1);
    auto* levels = GameObject::Create("Quality")->AddComponent<Dropdown>();
    levels->AddOptions(QualitySettings::names());
    settings->dropdown = levels;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->shadows = LightShadows::Soft;
    settings->dl = sun;
    // Without a default pipeline there is no feature to look up and ao keeps its initial value;
    // the test that removes the pipeline depends on this check.
    if (auto pipeline = GraphicsSettings::defaultRenderPipeline())
      settings->ao = pipeline->FindFeature(RenderPipelineSettings::kAmbientOcclusion);
    harness.Step();
    return *settings;
  }
  // Dereferences the current pipeline without a check, so it may be used only in tests that leave
  // one set.
  RenderPipelineSettings& Pipeline() { return *GraphicsSettings::currentRenderPipeline(); }

  EngineHarness harness;
};

TEST_F(SettingsTest, FirstStartTurnsAntiAliasingOffCapsAt60AndStoresBothPositions) {
  AdjustQualityy& settings = Screen();
  EXPECT_EQ(Pipeline().msaaSampleCount(), 1);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // The fallback of -9 is a value the screen does not store here, so a missing key cannot pass for
  // a stored 0.
  EXPECT_EQ(PlayerPrefs::GetInt("Saved_AA_Setting", -9), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Saved_FPS_Setting", -9), 1);
  // Scale and sound stay unstored at start; they get a key only once their sliders are moved.
  EXPECT_FALSE(PlayerPrefs::HasKey("RenderScaler"));
  EXPECT_FALSE(PlayerPrefs::HasKey("SoundS"));
  EXPECT_TRUE(harness.HasLog("[MSAA Settings] Anti-Aliasing changed to: 1x"));
  EXPECT_TRUE(harness.HasLog("[Graphics] Max FPS changed to: 60"));
  EXPECT_EQ(settings.aaSlider->maxValue(), 3);
  EXPECT_TRUE(settings.fpsSlider->wholeNumbers());
  EXPECT_EQ(settings.fpsSlider->value(), 1);
  EXPECT_EQ(settings.dropdown->captionString(), QualitySettings::names()[QualitySettings::GetQualityLevel()]);
}

TEST_F(SettingsTest, StoredChoicesAreAppliedAtStartExceptTheSoundSliderPosition) {
  PlayerPrefs::SetInt("Saved_AA_Setting", 3);
  PlayerPrefs::SetInt("Saved_FPS_Setting", 4);
  PlayerPrefs::SetFloat("RenderScaler", 0.6f);
  PlayerPrefs::SetFloat("SoundS", 0.2f);
  // The vehicle kit is asked for before the screen starts, so that it is there to receive the
  // frame cap checked below.
  harness.engine().System<VehicleKit>();
  AdjustQualityy& settings = Screen();
  // Positions 0 to 3 stand for 1, 2, 4 and 8 samples, so the stored 3 gives 8.
  EXPECT_EQ(Pipeline().msaaSampleCount(), 8);
  EXPECT_EQ(Application::targetFrameRate(), 240);
  EXPECT_EQ(harness.engine().System<VehicleKit>().settings().maxFrameRate, 240);
  EXPECT_FLOAT_EQ(Pipeline().renderScale(), 0.6f);
  EXPECT_FLOAT_EQ(settings.slider->value(), 0.6f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
  EXPECT_EQ(settings.SoundSlider->value(), 1) << "the sound slider keeps its scene position until moved";
  EXPECT_EQ(settings.aaSlider->value(), 3);
}

TEST_F(SettingsTest, EachControlAppliesAndStoresWhatItShows) {
  AdjustQualityy& settings = Screen();
  struct Case {
    float aa;
    int samples;
    int storedAa;
  };
  // Halves go to the even neighbour: 2.5 becomes 2 and gives 4 samples, while 3.5 becomes 4.
  // Positions past 3 give 1 sample but are stored as they are, so 7 is kept as 7. -0.5 becomes 0.
  for (const Case& c : {Case{2.5f, 4, 2}, Case{3.5f, 1, 4}, Case{3, 8, 3}, Case{1, 2, 1}, Case{-0.5f, 1, 0}, Case{7, 1, 7}}) {
    settings.SetAntiAliasing(c.aa);
    EXPECT_EQ(Pipeline().msaaSampleCount(), c.samples) << c.aa;
    EXPECT_EQ(PlayerPrefs::GetInt("Saved_AA_Setting"), c.storedAa) << c.aa;
  }
  // Position 1, the first-start value, gives 60; the others are listed here. A position outside
  // the table, such as 9, falls back to 60.
  for (const auto& [position, cap] : std::vector<std::pair<float, int>>{{0, 30}, {2, 90}, {3, 120}, {4, 240}, {9, 60}}) {
    settings.onFPSchanged(position);
    EXPECT_EQ(Application::targetFrameRate(), cap) << position;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Saved_FPS_Setting"), 9) << "stored as given, even outside the table";

  // Moving the slider itself, rather than calling the handler, proves that start-up connected the
  // two.
  settings.aaSlider->setValue(2);
  EXPECT_EQ(Pipeline().msaaSampleCount(), 4) << "the slider is bound";
  settings.SoundSlider->setValue(0.35f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.35f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundS"), 0.35f);
  settings.slider->setValue(0.05f);  // below the slider's range
  EXPECT_FLOAT_EQ(Pipeline().renderScale(), 0.1f) << "a first change of the scale is applied without a stored one";
  // The stored value is the limited 0.1 and not the requested 0.05, so the next start reads a
  // scale that is in range.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RenderScaler"), 0.1f);

  settings.SetQuality(0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  // Despite its name the call switches back and forth: the first turns soft shadows off, the
  // second brings them back. OccOff below does the same with ambient occlusion.
  settings.DlOff();
  EXPECT_EQ(settings.dl->shadows, LightShadows::None);
  settings.DlOff();
  EXPECT_EQ(settings.dl->shadows, LightShadows::Soft);
  settings.OccOff();
  EXPECT_FALSE(settings.ao->isActive);
  settings.OccOff();
  EXPECT_TRUE(settings.ao->isActive);
}

TEST_F(SettingsTest, WithoutRenderPipelineSettingsStartUpIsSkippedWithAnError) {
  // Removed before Screen() runs, so start-up finds no pipeline. The cap of 77 is in no table, so
  // finding it unchanged proves that start-up did not touch it, and the volume of 1 shows the
  // stored 0.2 was not applied.
  GraphicsSettings::setDefaultRenderPipeline(nullptr);
  PlayerPrefs::SetFloat("SoundS", 0.2f);
  Application::setTargetFrameRate(77);
  AdjustQualityy& settings = Screen();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "No URP Asset found in Quality or Graphics settings!"));
  EXPECT_EQ(Application::targetFrameRate(), 77);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Saved_AA_Setting"));
  // Calling the handler directly must not store a choice either, as there is no pipeline to apply
  // it to.
  settings.SetAntiAliasing(3);
  EXPECT_FALSE(PlayerPrefs::HasKey("Saved_AA_Setting"));
  settings.SoundSlider->setValue(0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1) << "no listener was registered";
}

TEST_F(SettingsTest, ALevelsOwnPipelineWinsOverTheGraphicsSettings) {
  auto own = std::make_shared<RenderPipelineSettings>("High");
  // Set on the current quality level before the screen starts, because start-up picks the pipeline
  // it will work on.
  QualitySettings::SetRenderPipelineAt(QualitySettings::GetQualityLevel(), own);
  PlayerPrefs::SetInt("Saved_AA_Setting", 2);
  AdjustQualityy& settings = Screen();
  EXPECT_EQ(settings.urpAsset, own);
  EXPECT_EQ(own->msaaSampleCount(), 4);
  // The default pipeline keeps its single sample, which shows that the choice went to the level's
  // own pipeline alone.
  EXPECT_EQ(GraphicsSettings::defaultRenderPipeline()->msaaSampleCount(), 1);
}

TEST_F(SettingsTest, TrafficAmountIsLimitedOnReadAndWhenStored) {
  auto make = [] {
    GameObject* object = GameObject::Create("Traffic");
    // The object is switched off while its fields are filled in, so the component wakes on
    // SetActive(true) with its slider and text already assigned.
    object->SetActive(false);
    auto* saver = object->AddComponent<TrafficSaver>();
    saver->trafficSlider = GameObject::Create("TrafficSlider")->AddComponent<Slider>();
    saver->tipatext = GameObject::Create("TrafficText")->AddComponent<Text>();
    object->SetActive(true);
    return saver;
  };
  // Nothing is stored yet, so this is the default amount.
  EXPECT_EQ(TrafficSaver::StoredAmount(), 20);
  EXPECT_EQ(make()->tipatext->text, "20");
  // Amounts are held between 1 and 100: 0 and -4 are raised to 1, 150 is lowered to 100, and 55
  // passes unchanged.
  for (const auto& [stored, shown] : std::vector<std::pair<int, const char*>>{{0, "1"}, {150, "100"}, {-4, "1"}, {55, "55"}}) {
    PlayerPrefs::SetInt("TrfkCount", stored);
    TrafficSaver* saver = make();
    EXPECT_EQ(saver->tipatext->text, shown) << stored;
    EXPECT_EQ(saver->trafficSlider->minValue(), 1);
    EXPECT_EQ(saver->trafficSlider->maxValue(), 100);
    EXPECT_TRUE(saver->trafficSlider->wholeNumbers());
  }
  TrafficSaver* saver = make();
  // Moves the slider silently, so the new text can only come from the explicit OnChangeValue call.
  saver->trafficSlider->SetValueWithoutNotify(73);
  saver->OnChangeValue();
  EXPECT_EQ(saver->tipatext->text, "73");
  saver->SaveTraffic();
  EXPECT_EQ(PlayerPrefs::GetInt("TrfkCount"), 73);
  EXPECT_FALSE(PlayerPrefs::Bound()->HasPendingChanges()) << "flushed";
  // Written past the component, so only the limit applied on reading can bring 500 down to 100.
  PlayerPrefs::SetInt("TrfkCount", 500);
  EXPECT_EQ(TrafficSaver::StoredAmount(), 100);
}

TEST_F(SettingsTest, FrameRateComponentsSetThePacingTheyOwn) {
  GameObject::Create("Pacing")->AddComponent<FPSController>();
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  EXPECT_EQ(Application::targetFrameRate(), 120);

  // Turned on again so that the 0 expected below has to come from the counter and not from the
  // controller above.
  QualitySettings::setVSyncCount(1);
  auto* counter = GameObject::Create("Counter")->AddComponent<FPSCounter>();
  counter->fpsText = GameObject::Create("FpsText")->AddComponent<Text>();
  harness.Step(0.02);
  EXPECT_EQ(Application::targetFrameRate(), 365);
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  // The average starts at zero and takes in a tenth of the frame: 0.1 * 0.02 = 0.002 s, which
  // shows as 1 / 0.002 = 500 FPS.
  EXPECT_FLOAT_EQ(counter->smoothedFrameTime(), 0.002f);
  EXPECT_EQ(counter->fpsText->text, "500 FPS");
  // Each frame leaves nine tenths of the remaining gap, so after 200 frames the low start has
  // vanished and the average equals the frame time.
  harness.StepFrames(200, 0.021);
  EXPECT_NEAR(counter->smoothedFrameTime(), 0.021f, 1e-6);
  EXPECT_EQ(counter->fpsText->text, "48 FPS") << "47.6 frames a second, rounded up";
}

TEST_F(SettingsTest, InterfaceLanguageIsAppliedAtOnceStoredAndRestored) {
  // As a scene builds it: the list is assigned before the object wakes.
  GameObject* object = GameObject::Create("Language");
  object->SetActive(false);
  auto* language = object->AddComponent<InterfaceLanguage>();
  language->dropdown = GameObject::Create("LanguageList")->AddComponent<Dropdown>();
  object->SetActive(true);
  harness.Step();
  ASSERT_EQ(language->dropdown->options.size(), 3u);
  EXPECT_EQ(language->dropdown->captionString(), "Русский");
  language->dropdown->Choose(2);
  EXPECT_EQ(Localization::SelectedLocale(), "en");
  EXPECT_EQ(PlayerPrefs::GetString(InterfaceLanguage::kLanguageKey), "en");

  // The locale is moved away from the stored one first, so that ApplyStored has a visible change
  // to make.
  Localization::SetSelectedLocale("ru");
  InterfaceLanguage::ApplyStored();
  EXPECT_EQ(Localization::SelectedLocale(), "en");
  // A stored text that is no known locale is ignored, and the current language stays.
  PlayerPrefs::SetString(InterfaceLanguage::kLanguageKey, "xx'; --");
  InterfaceLanguage::ApplyStored();
  EXPECT_EQ(Localization::SelectedLocale(), "en");
}

}  // namespace
}  // namespace cc
