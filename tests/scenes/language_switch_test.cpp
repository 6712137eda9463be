// Every screen in the language the player chose: with Uzbek or English stored, each text the
// window would draw on every screen differs from the Russian session's, and none of them holds a
// Cyrillic letter; changing the language on the menu changes its screens at once.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/desktop/ui_layout.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "presentation/free_camera_mode.h"
#include "presentation/pause_menu.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "shell/interface_language.h"

namespace cc {
namespace {

using Texts = std::map<std::string, std::string>;  // object path -> what is drawn

std::string PathOf(const Component& component) {
  std::string path = component.gameObject().name();
  for (const Transform* up = component.transform().parent(); up != nullptr; up = up->parent())
    path = up->gameObject().name() + "/" + path;
  return path;
}

// What the window would draw now: texts, button and toggle captions, placeholders, drop-down
// captions and what the sliders say about their values.
Texts VisibleTexts() {
  Texts shown;
  for (const UiDrawItem& item : CollectUiDrawItems(720)) {
    std::string text;
    switch (item.kind) {
      case UiWidgetKind::Text: text = static_cast<const Text*>(item.widget)->text; break;
      case UiWidgetKind::Button:
      case UiWidgetKind::Toggle:
      case UiWidgetKind::InputField: text = item.label; break;
      case UiWidgetKind::Dropdown: text = static_cast<const Dropdown*>(item.widget)->captionString(); break;
      case UiWidgetKind::Slider: text = static_cast<const Slider*>(item.widget)->valueText; break;
      default: break;
    }
    if (!text.empty()) shown[PathOf(*item.widget)] = text;
  }
  return shown;
}

void Press(const char* name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->GetComponent<Button>()->Click();
}

struct Screen {
  const char* name;
  const char* scene;
  std::function<void()> open;  // from the scene as loaded; null: the scene itself
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"menu", scene_names::kMainMenu, nullptr},
      {"settings", scene_names::kMainMenu, [] { Press("SettingsButton"); }},
      {"daily rewards", scene_names::kMainMenu, [] { Press("SettingsBackButton"), Press("DailyRewardsButton"); }},
      {"online panel", scene_names::kMainMenu, [] { Press("DailyRewardsBackButton"), Press("OnlineButton"); }},
      {"showroom", scene_names::kShowroom, nullptr},
      {"garage", scene_names::kGarage, nullptr},
      {"garage paint", scene_names::kGarage, [] { Press("PaintCategory"); }},
      {"garage rim colour", scene_names::kGarage, [] { Press("RimColorCategory"); }},
      {"garage wheel size", scene_names::kGarage, [] { Press("WheelSizeCategory"); }},
      {"garage upgrades", scene_names::kGarage, [] { Press("UpgradesCategory"); }},
      {"map", scene_names::kMap, nullptr},
      {"map free camera", scene_names::kMap, [] { FindObjectOfType<FreeCameraMode>()->Show(FreeCameraMode::View::Touch); }},
      {"map pause", scene_names::kMap,
       [] {
         FindObjectOfType<FreeCameraMode>()->Show(FreeCameraMode::View::Car);
         FindObjectOfType<PauseMenu>()->Pause();
       }},
  };
  return screens;
}

// One session in a language: every screen of the table, as the player opens them in turn.
std::map<std::string, Texts> PlayThrough(const char* locale) {
  EngineHarness h;
  PlayerPrefs::SetString(InterfaceLanguage::kLanguageKey, locale);
  PlayerPrefs::SetInt("Started", 0);  // the tutorial has been seen
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  std::map<std::string, Texts> seen;
  std::string loaded;
  for (const Screen& screen : Screens()) {
    if (loaded != screen.scene) {
      EXPECT_TRUE(h.LoadScene(screen.scene)) << screen.scene;
      loaded = screen.scene;
      h.StepSeconds(3);  // the HUD fills itself in after its first seconds
    }
    if (screen.open) screen.open();
    h.StepFrames(2);
    seen[screen.name] = VisibleTexts();
  }
  return seen;
}

TEST(LanguageSwitch, EveryScreenSpeaksTheChosenLanguage) {
  const std::map<std::string, Texts> russian = PlayThrough("ru");
  for (const char* locale : {"uz", "en"}) {
    const std::map<std::string, Texts> other = PlayThrough(locale);
    for (const Screen& screen : Screens()) {
      const Texts& ru = russian.at(screen.name);
      const Texts& shown = other.at(screen.name);
      int russianTexts = 0;
      for (const auto& [path, text] : ru) {
        if (!ContainsCyrillic(text)) continue;
        ++russianTexts;
        const auto found = shown.find(path);
        if (found == shown.end()) continue;  // not drawn in this language (a shorter layout)
        EXPECT_NE(found->second, text) << locale << ", " << screen.name << ": " << path;
      }
      EXPECT_GT(russianTexts, 0) << screen.name << " shows Russian texts in the Russian session";
      for (const auto& [path, text] : shown)
        EXPECT_FALSE(ContainsCyrillic(text)) << locale << ", " << screen.name << ": " << path << " shows \"" << text << "\"";
    }
  }
}

// The language chosen on the settings screen reaches every screen of the menu at once.
TEST(LanguageSwitch, ChoosingALanguageChangesTheMenuAtOnce) {
  EngineHarness h;
  PlayerPrefs::SetInt("Started", 0);
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.StepFrames(2);
  Press("SettingsButton");
  h.Step();
  auto* language = GameObject::Find("LanguageDropdown")->GetComponent<Dropdown>();
  language->setValue(2);  // English
  h.StepFrames(2);
  EXPECT_EQ(Localization::SelectedLocale(), "en");
  EXPECT_EQ(PlayerPrefs::GetString(InterfaceLanguage::kLanguageKey), "en") << "the choice is kept for the next start";
  for (const Screen& screen : Screens()) {
    if (std::string(screen.scene) != scene_names::kMainMenu) continue;
    if (screen.open && std::string(screen.name) != "settings") screen.open();
    h.StepFrames(2);
    for (const auto& [path, text] : VisibleTexts())
      EXPECT_FALSE(ContainsCyrillic(text)) << screen.name << ": " << path << " still shows \"" << text << "\"";
  }
}

}  // namespace
}  // namespace cc
