#include "scenes/main_menu/settings_screen.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/render/light.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/ui.h"
#include "rewards/ads_initializer.h"
#include "scenes/main_menu/menu_screen.h"
#include "scenes/common/scene_building.h"
#include "shell/adjust_qualityy.h"
#include "shell/fps_controller.h"
#include "shell/fps_counter.h"
#include "shell/interface_language.h"
#include "shell/link_script.h"
#include "shell/slider_value_text.h"
#include "shell/traffic_saver.h"

namespace cc {
namespace {

// Where the game's web page is configured, and the page when no setting names one.
constexpr const char* kWebsiteSetting = "shell.websiteUrl";
constexpr const char* kDefaultWebsite = "https://example.org/city-courier";

Slider* AddSlider(GameObject& parent, const std::string& name, const std::string& labelKey, float min, float max,
                  float value) {
  AddLocalizedText(parent, name + "Label", labelKey, 20);
  auto* slider = Child(parent, name)->AddComponent<Slider>();
  slider->setMaxValue(max);
  slider->setMinValue(min);
  slider->setValue(value);
  return slider;
}

void AddGraphicsAndSound(GameObject& screen, GameObject& root) {
  auto* settings = root.AddComponent<AdjustQualityy>();
  settings->aaSlider = AddSlider(screen, "AntiAliasingSlider", "settings.antiAliasing", 0, 3, 0);
  settings->fpsSlider = AddSlider(screen, "FrameRateSlider", "settings.frameRate", 0, 4, 1);
  settings->slider = AddSlider(screen, "RenderScaleSlider", "settings.renderScale", 0.1f, 1, 1);
  settings->SoundSlider = AddSlider(screen, "SoundSlider", "settings.volume", 0, 1, 1);
  // Each slider says what its position means: samples, frames per second, per cent.
  ShowSliderValue(*settings->aaSlider.get(), SliderValueText::AntiAliasing);
  ShowSliderValue(*settings->fpsSlider.get(), SliderValueText::FrameRate);
  ShowSliderValue(*settings->slider.get(), SliderValueText::Percent);
  ShowSliderValue(*settings->SoundSlider.get(), SliderValueText::Percent);

  AddLocalizedText(screen, "QualityLabel", "settings.quality", 20);
  auto* quality = Child(screen, "QualityDropdown")->AddComponent<Dropdown>();
  // The engine's level names are keys of the string tables ("quality.High").
  auto* names = quality->gameObject().AddComponent<LocalizedOptions>();
  for (const std::string& level : QualitySettings::names()) names->keys.push_back("quality." + level);
  names->Apply();
  settings->dropdown = quality;
  quality->onValueChanged.AddListener(settings, &AdjustQualityy::SetQuality);

  // The scene's sun and the pipeline's ambient occlusion, both on when the menu loads.
  settings->dl = FindObjectOfType<Light>(true);
  if (auto pipeline = GraphicsSettings::currentRenderPipeline())
    settings->ao = pipeline->FindFeature(RenderPipelineSettings::kAmbientOcclusion);
  settings->isShadow = settings->dl ? settings->dl->shadows != LightShadows::None : true;
  settings->isActiveAO = settings->ao != nullptr ? settings->ao->isActive : true;
  AddLocalizedButton(screen, "ShadowsButton", "settings.shadows")->onClick.AddListener(settings, &AdjustQualityy::DlOff);
  AddLocalizedButton(screen, "AmbientOcclusionButton", "settings.ao")->onClick.AddListener(settings, &AdjustQualityy::OccOff);
}

void AddTraffic(GameObject& screen, GameObject& root) {
  GameObject* holder = Child(root, "Traffic");
  holder->SetActive(false);  // wakes once its controls are wired
  auto* traffic = holder->AddComponent<TrafficSaver>();
  AddLocalizedText(screen, "TrafficLabel", "settings.traffic", 20);
  traffic->trafficSlider = Child(screen, "TrafficSlider")->AddComponent<Slider>();
  traffic->tipatext = AddText(screen, "TrafficText", "", 20);
  traffic->trafficSlider->onValueChanged.AddListener(traffic, &TrafficSaver::OnChangeValue);
  AddLocalizedButton(screen, "TrafficSaveButton", "settings.save")->onClick.AddListener(traffic, &TrafficSaver::SaveTraffic);
  holder->SetActive(true);
}

void AddLanguageAndLinks(GameObject& screen, GameObject& root, AdsInitializer& ads) {
  AddLocalizedText(screen, "LanguageLabel", "settings.language", 20);
  auto* language = root.AddComponent<InterfaceLanguage>();
  language->dropdown = Child(screen, "LanguageDropdown")->AddComponent<Dropdown>();

  // The ads' privacy options form and diagnostic overlay belong to the menu's ads start-up.
  AddLocalizedButton(screen, "AdsPrivacyButton", "settings.privacy")->onClick.AddListener(&ads, &AdsInitializer::OpenPrivacyOptions);
  AddLocalizedButton(screen, "AdDiagnosticsButton", "settings.adDiagnostics")
      ->onClick.AddListener(&ads, &AdsInitializer::OpenAdInspector);

  auto* link = root.AddComponent<LinkScript>();
  link->LinkURL = Settings::Text(kWebsiteSetting, kDefaultWebsite);
  AddLocalizedButton(screen, "WebsiteButton", "settings.website")->onClick.AddListener(link, &LinkScript::OpenMyLink);
}

}  // namespace

void AddSettingsScreen(GameObject& menuCanvas, AdsInitializer& ads) {
  // The settings apply each time the menu loads, whether or not the screen is opened; the
  // frame counter starts first so the stored frame-rate cap is the one that stays in force.
  GameObject* root = GameObject::Create("Settings");
  root->AddComponent<FPSController>();
  auto* counter = root->AddComponent<FPSCounter>();

  GameObject* screen = AddMenuScreen(menuCanvas, "Settings", "menu.settings");
  counter->fpsText = AddText(*screen, "FpsText", "", 18);
  AddGraphicsAndSound(*screen, *root);
  AddTraffic(*screen, *root);
  AddLanguageAndLinks(*screen, *root, ads);
  AddBackButton(*screen, menuCanvas, "Settings");
}

}  // namespace cc
