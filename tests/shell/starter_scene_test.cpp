// The boot scene brings up the main menu behind its loading screen, showing "100%" for 0.3 s.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "shell/starter_scene.h"

namespace cc {
namespace {

TEST(StarterScene, ShowsTheScreenThenLoadsTheMenuHoldingOneHundredPercent) {
  EngineHarness h;
  h.engine().setBackgroundLoadStep(0.3f);
  StarterScene* starter = nullptr;
  GameObject* screen = nullptr;
  Slider* bar = nullptr;
  Text* text = nullptr;
  // The lambda runs when the scene loads, so the four pointers captured by reference stay null
  // until LoadScene("Boot") below.
  h.RegisterScene("Boot", [&] {
    starter = GameObject::Create("Boot")->AddComponent<StarterScene>();
    screen = GameObject::Create("LoadingScreen");
    // Starts hidden so that the later activeSelf() checks can tell when the starter shows it.
    screen->SetActive(false);
    bar = GameObject::Create("Bar")->AddComponent<Slider>();
    text = GameObject::Create("Percent")->AddComponent<Text>();
    starter->loadingScreen = screen;
    starter->progressBar = bar;
    starter->progressText = text;
  });
  h.RegisterScene("MainMenu", [] { GameObject::Create("Menu"); });
  h.LoadScene("Boot");

  h.Step();  // Start: the first of two frames
  h.Step();
  EXPECT_FALSE(screen->activeSelf());
  h.Step();
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(text->text, "") << "the load begins one frame after the screen shows";
  h.Step();
  EXPECT_EQ(text->text, "0%");

  // -1 means "100%" has not been seen yet; the fullSince < 0 test keeps the first sighting only.
  double fullSince = -1;
  // The text and bar belong to Boot, so they are read only while that scene is active.
  while (h.engine().activeSceneName() == "Boot") {
    if (fullSince < 0 && text->text == "100%") {
      fullSince = h.engine().gameTime();
      EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    }
    h.Step();
    // Ends the test if the menu never arrives, instead of looping forever.
    ASSERT_LT(h.engine().gameTime(), 10);
  }
  // Without this check a missed "100%" would pass below: at 2 s, 2 - (-1) = 3, well over 0.3.
  ASSERT_GE(fullSince, 0);
  EXPECT_GE(h.engine().gameTime() - fullSince, 0.3 - 1e-6);
  EXPECT_NE(GameObject::Find("Menu"), nullptr);
}

TEST(StarterScene, BootsWithoutALoadingScreen) {
  EngineHarness h;
  // No screen, bar or text is assigned here, so the starter runs with its defaults.
  h.RegisterScene("Boot", [] { GameObject::Create("Boot")->AddComponent<StarterScene>(); });
  h.RegisterScene("MainMenu", [] {});
  h.LoadScene("Boot");
  h.StepSeconds(2);
  EXPECT_EQ(h.engine().activeSceneName(), "MainMenu");
}

}  // namespace
}  // namespace cc
