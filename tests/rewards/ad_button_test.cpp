// The rewarded-ad button through loading, ready, showing, the reward, an early close, a failed
// show and the reloads, with its analytics reports and the OnRewarded announcement.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads_fixture.h"
#include "rewards/ad_button.h"

namespace cc {
namespace {

using test::AddAdsManager;
using test::AdOnScreen;
using test::AdsOptions;
using test::AnalyticsLine;
using test::InitializeSdk;
using test::LogIndex;
using test::Press;
using test::StepUntil;

// The tests look these up as whole log lines, JSON included, so a changed placement name or
// spacing in the report counts as a missing report.
const std::string kStart = AnalyticsLine("ad_reward_start", R"({"placement":"X2_reward_order"})");
const std::string kComplete = AnalyticsLine("ad_reward_complete", R"({"placement":"X2_reward_order"})");

// Two components of one GameObject. The struct only points at them and frees nothing.
struct Hud {
  Button* button;
  AdButton* ad;
};

// No frame is stepped here, so a test can check the state the button has straight after creation.
Hud AddAdButton() {
  GameObject* object = GameObject::Create("X2Button");
  auto* button = object->AddComponent<Button>();
  return {button, object->AddComponent<AdButton>()};
}

TEST(AdButton, PressableWithinAFrameOfTheAdLoadingAndUnpressableWithoutAManager) {
  EngineHarness h;
  const Hud hud = AddAdButton();
  EXPECT_FALSE(hud.button->interactable()) << "unpressable from creation";
  h.StepSeconds(3);
  EXPECT_FALSE(hud.button->interactable()) << "no ads manager";
  ASSERT_TRUE(InitializeSdk(h));
  AdsManager* manager = AddAdsManager();
  ASSERT_TRUE(StepUntil(h, [&] { return manager->rewardedAds->IsReady(); }));
  // The ad can become ready after the button has had its turn in the same frame. The one extra
  // step gives the button a frame in which to notice.
  if (!hud.button->interactable()) h.Step();
  EXPECT_TRUE(hud.button->interactable()) << "within one frame of the ad loading";
}

TEST(AdButton, AWatchedAdReportsStartThenCompleteThenAnnouncesOnRewardedOnceInOrder) {
  EngineHarness h;
  ASSERT_TRUE(InitializeSdk(h));
  AdsManager* manager = AddAdsManager();
  const Hud hud = AddAdButton();
  ASSERT_TRUE(StepUntil(h, [&] { return hud.button->interactable(); }));
  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;
  // The first listener looks in the log at the moment it is called: "first:1" means the completion
  // report was already there, "first:0" that the announcement came too early.
  hud.ad->OnRewarded.Add([&] {
    heard.push_back("first:" + std::to_string(LogIndex(h, kComplete) >= 0));
    threads.push_back(std::this_thread::get_id());
  });
  // The handle is kept so that this listener can be removed further down.
  const auto second = hud.ad->OnRewarded.Add([&] { heard.push_back("second"); });

  hud.button->Click();
  EXPECT_TRUE(h.HasLog("We TRYNA REWAARD"));
  // LogIndex gives -1 for a missing line, which would pass the "less than" check below, so the
  // report's presence is checked first.
  EXPECT_GE(LogIndex(h, kStart), 0);
  EXPECT_LT(LogIndex(h, kStart), LogIndex(h, "[Ads] showing the rewarded ad")) << "reported before the ad shows";
  EXPECT_FALSE(hud.button->interactable());
  EXPECT_TRUE(hud.ad->isShowingAd());
  h.StepSeconds(2);
  EXPECT_TRUE(AdOnScreen());
  EXPECT_FALSE(hud.button->interactable()) << "no refresh while showing, though the next ad has loaded";
  // Shows that the next ad is loaded by now, so the unpressable button above is due to the show
  // still running and not to a missing ad.
  EXPECT_TRUE(manager->rewardedAds->IsReady());

  // The reward arrives while the ad is still on screen. The close button is pressed only
  // afterwards, and isShowingAd is expected to be false before that press.
  ASSERT_TRUE(StepUntil(h, [&] { return !heard.empty(); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"first:1", "second"}));
  // Listeners have to run on the thread that steps the engine. The single entry also shows that
  // the first listener ran once.
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_FALSE(hud.ad->isShowingAd());
  ASSERT_TRUE(Press("CloseAdButton"));
  // Gives the close time to be handled; a second announcement caused by it would show up in the
  // counts below.
  h.StepSeconds(3);
  EXPECT_EQ(heard.size(), 2u) << "once";
  EXPECT_EQ(h.CountLog(kComplete), 1);

  hud.ad->OnRewarded.Remove(second);
  ASSERT_TRUE(StepUntil(h, [&] { return hud.button->interactable(); }));
  hud.button->Click();
  // One watched ad now adds one entry, 2 to 3. Were the removed listener still called in the same
  // step, the size would jump to 4 and this wait would run out.
  ASSERT_TRUE(StepUntil(h, [&] { return heard.size() == 3; }));
  EXPECT_EQ(heard.back(), "first:1");
}

TEST(AdButton, AnAdEndedWithoutRewardReportsNoCompletionAndTheButtonComesBack) {
  // Both endings share the same expectations. Each pass builds its own harness, so log counts from
  // the first cannot leak into the second.
  for (const bool failToShow : {false, true}) {
    SCOPED_TRACE(failToShow ? "fails to show" : "closed early");
    EngineHarness h(AdsOptions({{"ads.showFailureRate", failToShow ? "1" : "0"}}));
    ASSERT_TRUE(InitializeSdk(h));
    AddAdsManager();
    const Hud hud = AddAdButton();
    int rewarded = 0;
    hud.ad->OnRewarded.Add([&] { ++rewarded; });
    ASSERT_TRUE(StepUntil(h, [&] { return hud.button->interactable(); }));
    hud.button->Click();
    h.StepFrames(3);
    if (!failToShow) {
      ASSERT_TRUE(Press("CloseAdButton"));  // one second in: before the reward
    }
    h.StepFrames(3);
    EXPECT_FALSE(hud.ad->isShowingAd());
    EXPECT_FALSE(hud.button->interactable()) << "until the next ad has loaded";
    ASSERT_TRUE(StepUntil(h, [&] { return hud.button->interactable(); })) << "pressable again for another ad";
    // Waits well beyond the end of the ad, so that a late reward or completion report would still
    // be counted.
    h.StepSeconds(8);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(h.CountLog(kComplete), 0);
  }
}

TEST(AdButton, APressWithNoAdReadyDoesNothingAndDisablingStopsThePresses) {
  EngineHarness h;
  AddAdsManager();
  const Hud hud = AddAdButton();
  h.Step();
  // Called directly because a click on an unpressable button does nothing. This reaches the
  // component's own check for a ready ad.
  hud.ad->OnClickShowAd();
  EXPECT_FALSE(h.HasLog(kStart));
  EXPECT_FALSE(hud.ad->isShowingAd());

  // The manager has already had its first frame without an SDK here, the reverse of the other
  // tests. The button must still become pressable once the SDK is up.
  ASSERT_TRUE(InitializeSdk(h));
  ASSERT_TRUE(StepUntil(h, [&] { return hud.button->interactable(); }));
  hud.ad->setEnabled(false);
  hud.button->Click();
  EXPECT_FALSE(h.HasLog(kStart)) << "the press is no longer registered";
  hud.ad->setEnabled(true);
  hud.button->Click();
  EXPECT_TRUE(h.HasLog(kStart));
  // Disabling and enabling again must leave one listener; with two, a single press would run the
  // handler twice.
  EXPECT_EQ(hud.button->onClick.listenerCount(), 1u) << "registered once";
}

TEST(AdButton, StaysUnpressableWhileNoRewardedAdWillLoad) {
  EngineHarness h(AdsOptions({{"ads.loadFailureRate", "1"}}));
  ASSERT_TRUE(InitializeSdk(h));
  AddAdsManager();
  const Hud hud = AddAdButton();
  h.StepSeconds(5);
  EXPECT_FALSE(hud.button->interactable());
  EXPECT_TRUE(h.HasLog(LogLevel::Error,
                       "[Ads] rewarded ad failed to load: No fill: the local ad network has no ad for "
                       "local-test-ads/rewarded/x2-order-pay"));
  // Goes past the unpressable button once more: with no ad loaded, the call must not put the
  // component into its showing state.
  hud.ad->OnClickShowAd();
  EXPECT_FALSE(hud.ad->isShowingAd());
}

}  // namespace
}  // namespace cc
