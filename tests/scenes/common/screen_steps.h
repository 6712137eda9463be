#pragma once
// Steps a player takes to reach a screen, each through the window's own pointer and keys: a
// press is a click at the centre of the control as drawn, so it meets whatever lies on top.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/ui_headless_driver.h"
#include "platform/desktop/ui_layout.h"
#include "platform/desktop/ui_press.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/sdk/consent_form.h"
#include "platform/sdk/interstitial_ad_controller.h"
#include "platform/testing/engine_harness.h"
#include "presentation/camera_view_cycler.h"
#include "rewards/ads_manager.h"
#include "shell/play_time_notification.h"

namespace cc::test {

template <class Condition>
bool WaitFor(EngineHarness& h, Condition condition, double seconds = 8) {
  for (double waited = 0; waited < seconds; waited += EngineHarness::kFrame) {
    if (condition()) return true;
    h.Step();
  }
  return condition();
}

// The control of that object as drawn now, if it is.
inline const UiDrawItem* DrawnControl(const std::vector<UiDrawItem>& items, const std::string& name) {
  for (const UiDrawItem& item : items)
    if (item.kind != UiWidgetKind::Text && item.kind != UiWidgetKind::Image && item.widget->gameObject().name() == name)
      return &item;
  return nullptr;
}

// Clicks the centre of the named control as the player would; answers whether the click went to it.
inline bool ClickControl(EngineHarness& h, const std::string& name) {
  const UiPress press = PressDrawnControl(name);
  if (!press.drawn) return false;
  h.StepFrames(2);
  if (!press.reached)
    ADD_FAILURE() << name << " at " << press.at.xMin << "," << press.at.yMin << " " << press.at.width << "x" << press.at.height
                  << ": the click went to " << press.wentTo;
  return press.reached;
}

inline void Press(EngineHarness& h, const std::string& name) {
  EXPECT_TRUE(WaitFor(h, [&] { return DrawnControl(CollectUiDrawItems(Screen::height()), name) != nullptr; }, 3))
      << name << " is on the screen";
  EXPECT_TRUE(ClickControl(h, name)) << "the click on " << name << " reached it";
}

inline void TapEscape(EngineHarness& h) {
  auto& input = h.engine().System<InputSystem>();
  input.KeyDown(KeyCode::Escape);
  h.Step();
  input.KeyUp(KeyCode::Escape);
  h.StepFrames(2);
}

inline void AnswerConsent(EngineHarness& h, bool accept = true) {
  Press(h, accept ? ConsentForm::kAcceptButton : ConsentForm::kRefuseButton);
}

// Consent answered and the first-run tutorial closed.
inline void ReachMenu(EngineHarness& h) {
  AnswerConsent(h);
  Press(h, "TutorialClose");
}

inline void ShowPlayTimeReminder(EngineHarness& h) {
  if (PlayTimeNotification* reminder = PlayTimeNotification::Instance()) reminder->ShowNotification();
  h.StepFrames(2);
}

inline void ShowInterstitial(EngineHarness& h) {
  EXPECT_TRUE(WaitFor(h, [] {
    AdsManager* ads = AdsManager::Instance();
    return ads != nullptr && ads->interstitialAd && ads->interstitialAd->IsReady();
  }));
  Press(h, "PlayButton");
  EXPECT_TRUE(WaitFor(h, [] { return GameObject::Find("CloseAdButton") != nullptr; }, 2));
}

inline void NextCamera(EngineHarness& h, int times) {
  for (int i = 0; i < times; ++i)
    if (auto* cycler = FindObjectOfType<CameraViewCycler>()) cycler->Next();
  h.StepFrames(2);
}

inline void FreeCamera(EngineHarness& h, int presses = 1) {
  for (int i = 0; i < presses; ++i) Press(h, "FreeCameraButton");
}

}  // namespace cc::test
