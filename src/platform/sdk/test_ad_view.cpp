/*
 * Builds the on-screen test ad and keeps its status line current. Open assembles the panel, copies
 * the ad's format and reward time into the view, and fills the status once so that it is not blank
 * before the first update. After that Update rewrites the line from the clock, and
 * MarkRewardEarned switches it to the earned message. The close button goes through the ads system
 * and leaves the view untouched.
 */
#include "platform/sdk/test_ad_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/ui/full_screen_panel.h"
#include "platform/ui/ui.h"

namespace cc {

TestAdView* TestAdView::Open(const FullScreenAd& ad, bool testDevice, double rewardAt) {
  const bool rewarded = ad.format() == AdFormat::Rewarded;
  FullScreenPanel* panel = FullScreenPanel::Create(rewarded ? "TestRewardedAd" : "TestInterstitialAd",
                                                   Color(0.07f, 0.08f, 0.12f, 0.97f));
  // The panel outlives a scene change, so an ad on screen does not vanish when another scene
  // loads.
  DontDestroyOnLoad(panel->gameObject());
  const char* title = testDevice ? (rewarded ? "ads.title.testRewarded" : "ads.title.testInterstitial")
                                 : (rewarded ? "ads.title.localRewarded" : "ads.title.localInterstitial");
  panel->AddText("Title", Translate(title), {0, 120}, {900, 60}, 36);
  panel->AddText("AdUnit", ad.adUnitId(), {0, 70}, {900, 30}, 16, Color(0.7f, 0.7f, 0.75f, 1));
  auto* view = panel->gameObject().AddComponent<TestAdView>();
  view->status = panel->AddText("Status", "", {0, 0}, {900, 40}, 24);
  view->rewardedFormat = rewarded;
  view->rewardAt = rewardAt;
  view->closeButton = panel->AddButton("CloseAdButton", Translate("ads.close"), {0, -120});
  // The system is looked up at the click, not captured, because it may be gone by then; the click
  // then does nothing.
  view->closeButton->onClick.AddListener([] {
    if (AdsSdkSystem* sdk = AdsSdkSystem::Current()) sdk->CloseShowingAd();
  });
  view->ShowStatus();
  return view;
}

// The clock alone never shows the reward as earned: past rewardAt the line stays at 1 second until
// this is called.
void TestAdView::MarkRewardEarned() {
  rewardEarned = true;
  ShowStatus();
}

void TestAdView::ShowStatus() {
  if (!status) return;
  if (!rewardedFormat) {
    status->text = Translate("ads.status.interstitial");
  } else if (rewardEarned) {
    status->text = Translate("ads.status.rewardEarned");
  } else {
    Engine* engine = Engine::Current();
    const double left = engine != nullptr ? rewardAt - engine->realTime() : 0;
    // Rounded up and held at 1 or more: 4.2 seconds left shows 5, and 0 or -0.3 shows 1. Without
    // an engine the time left counts as 0, which also shows 1.
    const int seconds = static_cast<int>(std::max(1.0, std::ceil(left)));
    status->text = Translate("ads.status.rewardIn", {std::to_string(seconds)});
  }
}

}  // namespace cc
