// The rewarded and interstitial controllers: readiness, showing, the reward and closed
// notifications, and the loads that follow each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/interstitial_ad_controller.h"
#include "platform/sdk/rewarded_ad_controller.h"
#include "support/ads_test_support.h"

namespace cc {
namespace {

using test::AdOnScreen;
using test::AdsOptions;
using test::InitializeSdk;
using test::Press;

// Steps frames until the condition holds (at most `seconds`).
template <class Condition>
bool StepUntil(EngineHarness& h, Condition condition, double seconds = 5) {
  // The condition is tested before each step, so one that already holds costs no frame. The time
  // limit turns a condition that is never met into a failed check instead of an endless loop.
  for (double waited = 0; waited < seconds; waited += EngineHarness::kFrame) {
    if (condition()) return true;
    h.Step();
  }
  // Looks once more, since the last step may have met the condition.
  return condition();
}

int Count(EngineHarness& h, const std::string& text) { return h.CountLog(text); }

TEST(RewardedAdController, IsReadyOnlyOnceAnAdHasLoadedAndALoadDropsIt) {
  EngineHarness h(AdsOptions({{"ads.loadDelaySeconds", "1"}}));
  ASSERT_TRUE(InitializeSdk(h));
  auto* rewarded = GameObject::Create("Ads")->AddComponent<RewardedAdController>();
  EXPECT_FALSE(rewarded->IsReady());
  rewarded->LoadAd();
  // 0.9 seconds stay short of the one-second load delay, and the further 0.2 make 1.1 and pass it.
  h.StepSeconds(0.9);
  EXPECT_FALSE(rewarded->IsReady());
  h.StepSeconds(0.2);
  EXPECT_TRUE(rewarded->IsReady());
  rewarded->LoadAd();
  EXPECT_FALSE(rewarded->IsReady()) << "the loaded ad is dropped for the new request";
  EXPECT_TRUE(StepUntil(h, [&] { return rewarded->IsReady(); }));
}

TEST(RewardedAdController, ShowPaysOutOnceAndLoadsOnShowRewardAndClose) {
  EngineHarness h;
  ASSERT_TRUE(InitializeSdk(h));
  auto* rewarded = GameObject::Create("Ads")->AddComponent<RewardedAdController>();
  rewarded->LoadAd();
  ASSERT_TRUE(StepUntil(h, [&] { return rewarded->IsReady(); }));
  // The setup has already logged a load, so the later checks count from this number and not from
  // zero.
  const int loadsBefore = Count(h, "[Ads] loading a rewarded ad");
  int rewards = 0;
  int endedWithout = 0;
  // The first callback is the payout, the second tells that the ad ended without one. The tests
  // expect at most one of them to run for a show.
  rewarded->ShowAd([&] { ++rewards; }, [&] { ++endedWithout; });
  EXPECT_FALSE(rewarded->IsReady()) << "the shown ad is no longer the loaded one";
  EXPECT_EQ(Count(h, "[Ads] loading a rewarded ad"), loadsBefore + 1) << "the next ad loads while this one shows";
  // Allows more time than the default limit, because the reward comes only after the ad has been
  // watched for a while.
  ASSERT_TRUE(StepUntil(h, [&] { return rewards == 1; }, 8));
  EXPECT_EQ(Count(h, "[Ads] loading a rewarded ad"), loadsBefore + 2) << "and again after the reward";
  ASSERT_TRUE(Press("CloseAdButton"));
  h.StepFrames(3);
  EXPECT_EQ(Count(h, "[Ads] loading a rewarded ad"), loadsBefore + 3) << "and again after the close";
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(endedWithout, 0) << "a paid-out ad did not end without its reward";
  EXPECT_TRUE(StepUntil(h, [&] { return rewarded->IsReady(); }));
}

TEST(RewardedAdController, NotReadyShowLogsAnErrorAndNeverNotifies) {
  EngineHarness h;
  auto* rewarded = GameObject::Create("Ads")->AddComponent<RewardedAdController>();
  int calls = 0;
  // Both callbacks raise the same counter, so zero proves that neither ran. The eight seconds that
  // follow would also catch a late call.
  rewarded->ShowAd([&] { ++calls; }, [&] { ++calls; });
  h.StepSeconds(8);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "[Ads] the rewarded ad is not ready yet"));
}

TEST(RewardedAdController, AnAdClosedEarlyOrFailingToShowEndsWithoutRewardAndLoadsAgain) {
  for (const bool failToShow : {false, true}) {
    SCOPED_TRACE(failToShow ? "fails to show" : "closed early");
    // A rate of 1 makes every show fail and 0 makes none fail, so both cases are certain. The
    // harness is built inside the loop to give each case its own engine.
    EngineHarness h(AdsOptions({{"ads.showFailureRate", failToShow ? "1" : "0"}}));
    ASSERT_TRUE(InitializeSdk(h));
    auto* rewarded = GameObject::Create("Ads")->AddComponent<RewardedAdController>();
    rewarded->LoadAd();
    ASSERT_TRUE(StepUntil(h, [&] { return rewarded->IsReady(); }));
    int rewards = 0;
    int endedWithout = 0;
    rewarded->ShowAd([&] { ++rewards; }, [&] { ++endedWithout; });
    h.StepFrames(3);
    // A failed show puts no panel on screen, so there is no button to press.
    if (!failToShow) {
      ASSERT_TRUE(Press("CloseAdButton"));
    }
    h.StepFrames(3);
    EXPECT_EQ(endedWithout, 1);
    // Long enough for a reward that wrongly came after the end to be counted, and for the
    // replacement ad to finish loading.
    h.StepSeconds(8);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(rewarded->IsReady()) << "a new ad has loaded";
    EXPECT_EQ(h.CountLog("[Ads] rewarded ad failed to show: The ad could not be shown"), failToShow ? 1 : 0);
  }
}

TEST(InterstitialAdController, ClosedNotificationOnceOnCloseThenTheNextAdLoads) {
  EngineHarness h;
  ASSERT_TRUE(InitializeSdk(h));
  auto* interstitial = GameObject::Create("Ads")->AddComponent<InterstitialAdController>();
  interstitial->LoadAd();
  ASSERT_TRUE(StepUntil(h, [&] { return interstitial->IsReady(); }));
  int closed = 0;
  interstitial->ShowAd([&] { ++closed; });
  h.StepFrames(3);
  ASSERT_TRUE(AdOnScreen());
  // The ad is on screen but still open, so the callback must wait for the close.
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(Press("CloseAdButton"));
  h.StepFrames(3);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(StepUntil(h, [&] { return interstitial->IsReady(); }));
  // Checked again after the reload, because loading the next ad must not repeat the notification.
  EXPECT_EQ(closed, 1);
}

TEST(InterstitialAdController, NotReadyWarnsAndNotifiesAtOnce) {
  EngineHarness h;
  auto* interstitial = GameObject::Create("Ads")->AddComponent<InterstitialAdController>();
  int closed = 0;
  interstitial->ShowAd([&] { ++closed; });
  // No frame is stepped before this check: the callback runs inside ShowAd. A caller can go on
  // straight away, whereas the rewarded controller calls neither callback when it is not ready.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "[Ads] the interstitial ad is not ready yet; going on without it"));
}

TEST(InterstitialAdController, AFailedShowIsLoggedLoadsAgainAndNeverNotifies) {
  EngineHarness h(AdsOptions({{"ads.showFailureRate", "1"}}));
  ASSERT_TRUE(InitializeSdk(h));
  auto* interstitial = GameObject::Create("Ads")->AddComponent<InterstitialAdController>();
  interstitial->LoadAd();
  ASSERT_TRUE(StepUntil(h, [&] { return interstitial->IsReady(); }));
  // The ad was ready here, so this differs from the not-ready case: the failure goes to the log
  // and a new load starts, but the closed callback stays silent.
  int closed = 0;
  interstitial->ShowAd([&] { ++closed; });
  h.StepFrames(3);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "[Ads] interstitial ad failed to show: The ad could not be shown"));
  EXPECT_FALSE(AdOnScreen());
  EXPECT_TRUE(StepUntil(h, [&] { return interstitial->IsReady(); }));
  EXPECT_EQ(closed, 0);
}

TEST(AdControllers, AnswersForADestroyedControllerAreDropped) {
  EngineHarness h;
  ASSERT_TRUE(InitializeSdk(h));
  GameObject* holder = GameObject::Create("Ads");
  holder->AddComponent<RewardedAdController>()->LoadAd();
  holder->AddComponent<InterstitialAdController>()->LoadAd();
  // Destroyed before any frame is stepped, so both loads are still pending and their answers can
  // only arrive after the controllers are gone.
  Destroy(holder);
  h.StepSeconds(3);  // under the sanitizers: nothing reaches the destroyed controllers
  // Missing log lines are the visible sign that the answers were dropped. Three seconds are enough
  // for both loads to come due.
  EXPECT_FALSE(h.HasLog("[Ads] rewarded ad loaded"));
  EXPECT_FALSE(h.HasLog("[Ads] interstitial ad loaded"));
}

}  // namespace
}  // namespace cc
