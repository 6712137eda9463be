// The ads as the game runs them across its scenes: the consent form answered after the menu is
// left, a refusal in the settings' privacy options, and an ad network that fails for a while.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "courier/money_adder.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/consent_form.h"
#include "platform/sdk/consent_information.h"
#include "platform/sdk/interstitial_ad_controller.h"
#include "platform/sdk/rewarded_ad_controller.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_button.h"
#include "rewards/ad_button.h"
#include "rewards/ads_initializer.h"
#include "rewards/ads_manager.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "support/ads_test_support.h"

namespace cc {
namespace {

using test::AdsOptions;
using test::Press;

template <class Condition>
bool StepUntil(EngineHarness& h, Condition condition, double seconds, double frame = 0.05) {
  for (double waited = 0; waited < seconds; waited += frame) {
    if (condition()) return true;
    h.Step(frame);
  }
  return condition();
}

int AdLoads(const EngineHarness& h) {
  return h.CountLog("[Ads] loading a rewarded ad") + h.CountLog("[Ads] loading an interstitial ad");
}

TEST(MenuAds, ConsentGivenAfterTheMenuWasLeftStartsTheSdkAndTheAds) {
  EngineHarness h;
  RegisterGameScenes(h.engine());
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  ASSERT_TRUE(StepUntil(h, [] { return GameObject::Find("ConsentForm") != nullptr; }, 5));
  // The first run's form stays over the map; the menu's ads start-up is gone with the menu.
  ASSERT_TRUE(h.LoadScene(scene_names::kMap));
  h.StepFrames(3, 0.05);
  ASSERT_EQ(FindObjectOfType<AdsInitializer>(), nullptr);
  ASSERT_TRUE(Press(ConsentForm::kAcceptButton));

  EXPECT_TRUE(StepUntil(h, [] { return AdsSdk::IsInitialized(); }, 5));
  EXPECT_TRUE(h.HasLog("Google Mobile Ads consent updated: Obtained"));
  EXPECT_FALSE(h.HasLog("Google Mobile Ads consent updated: Unknown"));
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(StepUntil(h, [&] { return ads->rewardedAds->IsReady() && ads->interstitialAd->IsReady(); }, 5));
}

TEST(MenuAds, ARefusalInThePrivacyOptionsStopsEveryAdLoadAndShowAndTheDoublePay) {
  EngineHarness h;
  ConsentInformation::Store(ConsentChoice::Granted);  // answered in an earlier run
  RegisterGameScenes(h.engine());
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(StepUntil(h, [&] { return ads->rewardedAds->IsReady() && ads->interstitialAd->IsReady(); }, 5));

  ASSERT_TRUE(Press("SettingsButton"));
  h.StepFrames(2, 0.05);
  ASSERT_TRUE(Press("AdsPrivacyButton"));
  h.Step(0.05);
  ASSERT_TRUE(Press(ConsentForm::kRefuseButton));
  h.StepFrames(2, 0.05);
  EXPECT_FALSE(ads->rewardedAds->IsReady());
  EXPECT_FALSE(ads->interstitialAd->IsReady());
  const int loads = AdLoads(h);

  // Play goes to the map without an interstitial.
  ASSERT_TRUE(Press("SettingsBackButton"));
  h.Step(0.05);
  ASSERT_TRUE(Press("PlayButton"));
  EXPECT_TRUE(h.HasLog("реклама не готова — просто переходим"));
  EXPECT_FALSE(test::AdOnScreen());
  ASSERT_TRUE(StepUntil(h, [&] { return h.engine().activeSceneName() == scene_names::kMap; }, 6));

  // An order under way: its x2 button stays unpressable.
  h.StepSeconds(5.5, 0.05);
  auto* hud = FindObjectOfType<MoneyAdder>();
  ASSERT_NE(hud, nullptr);
  hud->OnAcceptPressed();
  h.StepSeconds(20, 0.05);
  auto* doubling = FindObjectOfType<AdButton>();
  ASSERT_NE(doubling, nullptr) << "the order's panel with the x2 button is up";
  EXPECT_FALSE(doubling->GetComponent<Button>()->interactable());
  EXPECT_EQ(AdLoads(h), loads) << "no ad is requested once the player refused";
  EXPECT_FALSE(test::AdOnScreen());
}

TEST(MenuAds, AFailingAdNetworkIsTriedAgainWithGrowingCappedWaitsUntilItFills) {
  // Every load fails until the network recovers.
  EngineHarness h(AdsOptions({{"ads.loadFailureRate", "1"}, {"ads.loadDelaySeconds", "0.2"}}));
  ConsentInformation::Store(ConsentChoice::Granted);
  RegisterGameScenes(h.engine());
  ASSERT_TRUE(h.LoadScene(scene_names::kMainMenu));
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  RewardedAdController& rewarded = *ads->rewardedAds;

  // The wait from each failure to the next try of one placement: 2, 4, 8 ... seconds, capped.
  auto failures = [&] {
    int n = 0;
    for (const std::string& line : h.LogTexts()) n += line.rfind("[Ads] rewarded ad failed to load", 0) == 0;
    return n;
  };
  auto tries = [&] { return h.CountLog("[Ads] loading a rewarded ad"); };
  std::vector<double> waits;
  for (int k = 0; k < 8; ++k) {
    const int before = failures();
    ASSERT_TRUE(StepUntil(h, [&] { return failures() > before; }, 5, 0.05)) << "failure " << k;
    const double failedAt = h.engine().realTime();
    const int triesBefore = tries();
    ASSERT_TRUE(StepUntil(h, [&] { return tries() > triesBefore; }, 80, 0.05)) << "try after failure " << k;
    waits.push_back(h.engine().realTime() - failedAt);
  }
  for (std::size_t i = 0; i < waits.size(); ++i) {
    const double expected = std::min(AdLoadRetry::kLongestWaitSeconds, AdLoadRetry::kFirstWaitSeconds * (1 << i));
    EXPECT_NEAR(waits[i], expected, 0.11) << "wait " << i;
  }
  EXPECT_FALSE(rewarded.IsReady());

  // The network fills again: the next try loads, and after it the waits start short again.
  AdsSdkSystem::Current()->setLoadFailureRateForTest(0);
  EXPECT_TRUE(StepUntil(h, [&] { return rewarded.IsReady(); }, 70, 0.1));
  EXPECT_TRUE(StepUntil(h, [&] { return ads->interstitialAd->IsReady(); }, 70, 0.1));
}

}  // namespace
}  // namespace cc
