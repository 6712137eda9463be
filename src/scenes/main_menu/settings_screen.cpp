/*
 * Builds the settings screen and the components that act on its controls. The controls are
 * children of the screen while the components mostly live on a separate root object, so each
 * helper takes both. The helpers also record the objects they make in one SettingsScreenPieces,
 * and the layout runs over that record once at the end.
 */
#include "scenes/main_menu/settings_screen.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/render/light.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/ui.h"
#include "rewards/ads_initializer.h"
#include "scenes/main_menu/menu_screen.h"
#include "scenes/main_menu/menu_screens_layout_building.h"
#include "scenes/common/scene_building.h"
#include "shell/adjust_qualityy.h"
#include "shell/audio_device_notice.h"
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

// A label and the object its control goes on.
LabelledControl AddLabelled(GameObject& parent, const std::string& labelName, const std::string& labelKey,
                            const std::string& controlName) {
  Text* label = AddLocalizedText(parent, labelName, labelKey, 20);
  // The control's object is created bare; the caller adds the Slider or Dropdown to it.
  return {&label->gameObject(), Child(parent, controlName)};
}

// Gives the slider to the caller for its settings component, and the label and object through
// `made` for the layout.
Slider* AddSlider(GameObject& parent, const std::string& name, const std::string& labelKey, float min, float max,
                  float value, LabelledControl& made) {
  made = AddLabelled(parent, name + "Label", labelKey, name);
  auto* slider = made.control->AddComponent<Slider>();
  // The range goes in before the value, so a value such as 1 on a 0 to 4 scale is set against the
  // final range and not the one a new slider starts with.
  slider->setMaxValue(max);
  slider->setMinValue(min);
  slider->setValue(value);
  return slider;
}

void AddGraphicsAndSound(GameObject& screen, GameObject& root, SettingsScreenPieces& pieces) {
  auto* settings = root.AddComponent<AdjustQualityy>();
  // The three numbers are the lowest, highest and starting position: the frame rate slider runs
  // from 0 to 4 and starts at 1.
  settings->aaSlider = AddSlider(screen, "AntiAliasingSlider", "settings.antiAliasing", 0, 3, 0, pieces.antiAliasing);
  settings->fpsSlider = AddSlider(screen, "FrameRateSlider", "settings.frameRate", 0, 4, 1, pieces.frameRate);
  settings->slider = AddSlider(screen, "RenderScaleSlider", "settings.renderScale", 0.1f, 1, 1, pieces.renderScale);
  settings->SoundSlider = AddSlider(screen, "SoundSlider", "settings.volume", 0, 1, 1, pieces.sound);
  // Each slider says what its position means: samples, frames per second, per cent.
  ShowSliderValue(*settings->aaSlider.get(), SliderValueText::AntiAliasing);
  ShowSliderValue(*settings->fpsSlider.get(), SliderValueText::FrameRate);
  ShowSliderValue(*settings->slider.get(), SliderValueText::Percent);
  ShowSliderValue(*settings->SoundSlider.get(), SliderValueText::Percent);

  pieces.quality = AddLabelled(screen, "QualityLabel", "settings.quality", "QualityDropdown");
  auto* quality = pieces.quality.control->AddComponent<Dropdown>();
  // The engine's level names are keys of the string tables ("quality.High").
  auto* names = quality->gameObject().AddComponent<LocalizedOptions>();
  // Keys are pushed in the order of QualitySettings::names(), so key n belongs to level n.
  for (const std::string& level : QualitySettings::names()) names->keys.push_back("quality." + level);
  names->Apply();
  settings->dropdown = quality;
  // Connected after the options are filled, so filling them cannot call SetQuality through this
  // listener.
  quality->onValueChanged.AddListener(settings, &AdjustQualityy::SetQuality);

  // The scene's sun and the pipeline's ambient occlusion, both on when the menu loads.
  settings->dl = FindObjectOfType<Light>(true);
  // Without a pipeline the feature is not looked up at all, and the ambient occlusion flag below
  // falls back to true.
  if (auto pipeline = GraphicsSettings::currentRenderPipeline())
    settings->ao = pipeline->FindFeature(RenderPipelineSettings::kAmbientOcclusion);
  // The flags start from the state of the light and the feature themselves, so the component
  // agrees with the scene from the start. A missing light or feature counts as on.
  settings->isShadow = settings->dl ? settings->dl->shadows != LightShadows::None : true;
  settings->isActiveAO = settings->ao != nullptr ? settings->ao->isActive : true;
  Button* shadows = AddLocalizedButton(screen, "ShadowsButton", "settings.shadows");
  shadows->onClick.AddListener(settings, &AdjustQualityy::DlOff);
  Button* occlusion = AddLocalizedButton(screen, "AmbientOcclusionButton", "settings.ao");
  occlusion->onClick.AddListener(settings, &AdjustQualityy::OccOff);
  pieces.shadows = &shadows->gameObject();
  pieces.ambientOcclusion = &occlusion->gameObject();
}

// TrafficSaver has a holder of its own so that it can be kept inactive during set-up without
// switching off the other components on root.
void AddTraffic(GameObject& screen, GameObject& root, SettingsScreenPieces& pieces) {
  GameObject* holder = Child(root, "Traffic");
  holder->SetActive(false);  // wakes once its controls are wired
  auto* traffic = holder->AddComponent<TrafficSaver>();
  pieces.traffic = AddLabelled(screen, "TrafficLabel", "settings.traffic", "TrafficSlider");
  traffic->trafficSlider = pieces.traffic.control->AddComponent<Slider>();
  Text* value = AddText(screen, "TrafficText", "", 20);
  traffic->tipatext = value;
  // Listening starts before the holder is activated, so if the component moves the slider as it
  // wakes, OnChangeValue already hears it.
  traffic->trafficSlider->onValueChanged.AddListener(traffic, &TrafficSaver::OnChangeValue);
  Button* save = AddLocalizedButton(screen, "TrafficSaveButton", "settings.save");
  save->onClick.AddListener(traffic, &TrafficSaver::SaveTraffic);
  pieces.trafficText = &value->gameObject();
  pieces.trafficSave = &save->gameObject();
  holder->SetActive(true);
}

// `ads` stays the caller's component and is only called by the buttons here, whereas
// InterfaceLanguage and LinkScript are created on root.
void AddLanguageAndLinks(GameObject& screen, GameObject& root, AdsInitializer& ads, SettingsScreenPieces& pieces) {
  pieces.language = AddLabelled(screen, "LanguageLabel", "settings.language", "LanguageDropdown");
  auto* language = root.AddComponent<InterfaceLanguage>();
  language->dropdown = pieces.language.control->AddComponent<Dropdown>();

  // The ads' privacy options form and diagnostic overlay belong to the menu's ads start-up.
  Button* privacy = AddLocalizedButton(screen, "AdsPrivacyButton", "settings.privacy");
  privacy->onClick.AddListener(&ads, &AdsInitializer::OpenPrivacyOptions);
  Button* diagnostics = AddLocalizedButton(screen, "AdDiagnosticsButton", "settings.adDiagnostics");
  diagnostics->onClick.AddListener(&ads, &AdsInitializer::OpenAdInspector);

  auto* link = root.AddComponent<LinkScript>();
  link->LinkURL = Settings::Text(kWebsiteSetting, kDefaultWebsite);
  Button* website = AddLocalizedButton(screen, "WebsiteButton", "settings.website");
  website->onClick.AddListener(link, &LinkScript::OpenMyLink);
  pieces.adsPrivacy = &privacy->gameObject();
  pieces.adDiagnostics = &diagnostics->gameObject();
  pieces.website = &website->gameObject();
}

}  // namespace

MenuScreen AddSettingsScreen(GameObject& menuCanvas, AdsInitializer& ads) {
  // The settings apply each time the menu loads, whether or not the screen is opened; the
  // frame counter starts first so the stored frame-rate cap is the one that stays in force.
  GameObject* root = GameObject::Create("Settings");
  root->AddComponent<FPSController>();
  // Created before its label exists; fpsText is filled in below, once there is a screen to hold
  // it.
  auto* counter = root->AddComponent<FPSCounter>();

  const MenuScreen made = AddMenuScreen(menuCanvas, "Settings", "menu.settings");
  GameObject* screen = made.screen.get();
  SettingsScreenPieces pieces;  // laid out once all are made
  pieces.title = made.title;
  Text* fps = AddText(*screen, "FpsText", "", 18);
  counter->fpsText = fps;
  pieces.fps = &fps->gameObject();
  AddGraphicsAndSound(*screen, *root, pieces);
  AddTraffic(*screen, *root, pieces);
  AddLanguageAndLinks(*screen, *root, ads, pieces);
  pieces.back = &AddBackButton(*screen, menuCanvas, "Settings")->gameObject();
  Text* noSound = AddLocalizedText(*screen, "AudioDeviceNotice", "settings.noAudioDevice", 20);
  // Starts hidden. AudioDeviceNotice sits on root and gets the object itself, so showing it is
  // left to that component and not to this builder.
  noSound->gameObject().SetActive(false);
  root->AddComponent<AudioDeviceNotice>()->notice = &noSound->gameObject();
  pieces.audioDeviceNotice = &noSound->gameObject();
  // Has to follow every assignment to `pieces`: the layout silently passes over empty Refs, so a
  // control recorded after this call would never be placed.
  LayOutSettingsScreen(pieces);
  return made;
}

}  // namespace cc
