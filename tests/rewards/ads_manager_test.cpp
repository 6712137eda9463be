// The one ads manager of a run: takes the shared place, survives scene changes, loads both ads
// when it starts; a second one removes itself.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace cc {
namespace {

using test::AddAdsManager;
using test::InitializeSdk;
using test::LogIndex;

TEST(AdsManager, StartsLoadingTheRewardedAdThenTheInterstitial) {
  EngineHarness h;
  ASSERT_TRUE(InitializeSdk(h));
  AdsManager* manager = AddAdsManager();
  // Checked before any step: the shared place is taken on creation, while loading waits for the
  // first frame.
  EXPECT_EQ(AdsManager::Instance(), manager);
  h.Step();
  const int rewarded = LogIndex(h, "[Ads] loading a rewarded ad");
  const int interstitial = LogIndex(h, "[Ads] loading an interstitial ad");
  ASSERT_GE(rewarded, 0);
  // Strictly greater, so the rewarded ad must be requested first. The check above rules out -1 for
  // it.
  EXPECT_GT(interstitial, rewarded);
  EXPECT_TRUE(test::StepUntil(h, [&] { return manager->rewardedAds->IsReady() && manager->interstitialAd->IsReady(); }));
}

TEST(AdsManager, ASecondManagerFromAReloadedSceneRemovesItselfAndTheFirstServesOn) {
  EngineHarness h;
  h.RegisterScene("Menu", [] { AddAdsManager(); });
  h.RegisterScene("Map", [] {});
  ASSERT_TRUE(h.LoadScene("Menu"));
  AdsManager* first = AdsManager::Instance();
  ASSERT_NE(first, nullptr);
  // The raw pointer would dangle if the scene change destroyed the manager; the Ref can be tested
  // for that.
  const Ref<AdsManager> kept(first);
  // The engine call only requests the change, and the following step carries it out.
  h.engine().LoadScene("Map");
  h.Step();
  EXPECT_TRUE(kept) << "survives the scene change";
  h.engine().LoadScene("Menu");
  h.Step();
  // A second frame for the surplus manager's removal to finish before the objects are counted.
  h.Step();
  EXPECT_TRUE(kept);
  EXPECT_EQ(AdsManager::Instance(), kept.get());
  EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u) << "the new scene's manager has gone";
  EXPECT_EQ(h.CountLog("[Ads] loading a rewarded ad"), 1) << "the removed manager never started";
}

}  // namespace
}  // namespace cc
