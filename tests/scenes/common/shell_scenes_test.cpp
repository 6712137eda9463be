// The game's shell in its scenes: boot into the menu behind the loading screen, the menu's
// buttons through the scene loader, the map behind an interstitial.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "rewards/ads_manager.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "shell/loading_scenes.h"
#include "shell/low_memory_handler.h"
#include "support/ads_test_support.h"

namespace cc {
namespace {

// Steps the engine through the boot, garage and map transitions and checks what appears on the
// way. Waiting is counted in frames stepped, not clock time, and the scene is looked at once more
// after the last step, so a change made by that step still counts. Each test builds its own
// harness and registers the scenes before loading one.
bool StepUntilScene(EngineHarness& h, const std::string& scene, double seconds) {
  for (double waited = 0; waited < seconds; waited += EngineHarness::kFrame) {
    if (h.engine().activeSceneName() == scene) return true;
    h.Step();
  }
  return h.engine().activeSceneName() == scene;
}

TEST(ShellScenes, BootShowsItsLoadingScreenThenTheMenuAndKeepsTheLowMemoryHandler) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  ASSERT_TRUE(h.LoadScene(scene_names::kBoot));
  h.StepFrames(4);
  GameObject* percent = GameObject::Find("LoadingPercent");
  ASSERT_NE(percent, nullptr) << "the boot loading screen is up";
  ASSERT_TRUE(StepUntilScene(h, scene_names::kMainMenu, 5));
  EXPECT_TRUE(h.HasLog("Pack: data | Status: Completed"));
  EXPECT_NE(FindObjectOfType<LowMemoryHandler>(), nullptr) << "stays for the run";
  EXPECT_EQ(GameObject::Find("LoadingScreen"), nullptr) << "the menu's own loading screen waits hidden";
}

TEST(ShellScenes, TheMenuLoadsTheGarageThroughItsLoadingScreen) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.Step();
  ASSERT_TRUE(test::Press("GarageButton"));
  h.Step();
  EXPECT_NE(GameObject::Find("LoadingScreen"), nullptr);
  // Both sides of the delay are checked: after 2.5 seconds the menu is still active, and the
  // garage must follow within 3 more.
  h.StepSeconds(2.5);
  EXPECT_EQ(h.engine().activeSceneName(), scene_names::kMainMenu);
  EXPECT_TRUE(StepUntilScene(h, scene_names::kGarage, 3));
}

TEST(ShellScenes, ThePlayButtonGoesStraightToTheMapWhenNoInterstitialIsReady) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  h.Step();
  ASSERT_NE(AdsManager::Instance(), nullptr);
  ASSERT_TRUE(test::Press("PlayButton"));
  // The log line proves which branch was taken; reaching the map alone would not, since the route
  // through an ad ends there too.
  EXPECT_TRUE(h.HasLog("реклама не готова — просто переходим"));
  ASSERT_TRUE(StepUntilScene(h, scene_names::kMap, 5));
  // An exact count, so entering the map twice or reporting it twice fails.
  EXPECT_EQ(h.CountLog(R"(<color=blue>[Analytics]</color> map_enter - {"mode":"Map"})"), 1);
}

}  // namespace
}  // namespace cc
