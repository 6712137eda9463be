// The menu's daily rewards and settings screens open in the menu's place and close back to it,
// and the stored settings are in force as soon as the menu has loaded.
#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/render/quality_settings.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "rewards/daily_rewards.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Loads the real main menu scene in an engine harness and works it by object name, clicking
// buttons and then checking which objects can be found. One test walks through the sub-screens and
// back; the other fills the preferences first and reads the engine's state after loading. Both
// need the scenes registered before the load, and a step after it before the checks.
void Press(const char* name) {
  GameObject* object = GameObject::Find(name);
  ASSERT_NE(object, nullptr) << name;
  object->GetComponent<Button>()->Click();
}

TEST(MenuScreens, OpenInTheMenusPlaceAndTheBackButtonsBringTheMenuBack) {
  EngineHarness harness;
  RegisterGameScenes(harness.engine());
  ASSERT_TRUE(harness.LoadScene(scene_names::kMainMenu));
  harness.StepFrames(2);
  for (const char* screen : {"DailyRewards", "Settings"}) {
    const std::string name(screen);
    // One stem gives all three names: "Settings" leads to SettingsButton, SettingsScreen and
    // SettingsBackButton.
    Press((name + "Button").c_str());
    harness.Step();
    EXPECT_EQ(GameObject::Find("PlayButton"), nullptr) << name << ": the menu makes way";
    ASSERT_NE(GameObject::Find(name + "Screen"), nullptr) << name;
    Press((name + "BackButton").c_str());
    harness.Step();
    EXPECT_NE(GameObject::Find("PlayButton"), nullptr) << name << ": the menu is back";
    EXPECT_EQ(GameObject::Find(name + "Screen"), nullptr) << name;
  }
  // The loop has already closed this screen, so the search has to include inactive objects, hence
  // the true.
  DailyRewards* daily = FindObjectOfType<DailyRewards>(true);
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->rewardTiles.size(), 7u);
}

TEST(MenuScreens, StoredSettingsAreInForceOnceTheMenuHasLoaded) {
  EngineHarness harness;
  // The preferences go in before LoadScene, because loading alone must apply them.
  PlayerPrefs::SetInt("Saved_AA_Setting", 1);
  PlayerPrefs::SetInt("Saved_FPS_Setting", 0);
  PlayerPrefs::SetFloat("RenderScaler", 0.5f);
  PlayerPrefs::SetFloat("SoundS", 0.3f);
  PlayerPrefs::SetString("InterfaceLanguage", "uz");
  RegisterGameScenes(harness.engine());
  ASSERT_TRUE(harness.LoadScene(scene_names::kMainMenu));
  harness.Step();
  const auto pipeline = GraphicsSettings::currentRenderPipeline();
  // The stored numbers are choices, not amounts: 1 gives two samples here, and 0 gives a cap of 30
  // below.
  EXPECT_EQ(pipeline->msaaSampleCount(), 2);
  EXPECT_FLOAT_EQ(pipeline->renderScale(), 0.5f);
  EXPECT_EQ(Application::targetFrameRate(), 30) << "the stored cap outlasts the scene's own pacing";
  EXPECT_EQ(QualitySettings::vSyncCount(), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  EXPECT_EQ(Localization::SelectedLocale(), "uz");
  const Text* caption = GameObject::Find("SettingsButton")->transform().Find("Text")->gameObject().GetComponent<Text>();
  EXPECT_EQ(caption->text, "Sozlamalar");
}

}  // namespace
}  // namespace cc
