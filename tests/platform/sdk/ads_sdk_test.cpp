// The local advertising SDK: initialisation, ad loads finished on its worker thread and handed
// to the main thread, the test ad on screen with its reward, and the diagnostic overlay.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/sdk/interstitial_ad.h"
#include "platform/sdk/rewarded_ad.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_text.h"
#include "support/ads_test_support.h"

namespace cc {
namespace {

using test::AdOnScreen;
using test::AdsOptions;
using test::InitializeSdk;
using test::Press;

constexpr const char* kUnit = "local-test-ads/rewarded/x2-order-pay";

// Steps frames until the load answers, for at most 600 frames, and returns null if no ad came.
// Initialise the SDK first, since loads wait for that. The error is ignored here, so callers check
// the pointer.
std::shared_ptr<RewardedAd> LoadRewarded(EngineHarness& h) {
  std::shared_ptr<RewardedAd> loaded;
  RewardedAd::Load(kUnit, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = std::move(ad); });
  for (int i = 0; i < 600 && !loaded; ++i) h.Step();
  return loaded;
}

TEST(AdsSdk, InitialisesOnceAfterItsDelayAndAnswersLaterCallsWithTheSameStatus) {
  EngineHarness h(AdsOptions({{"ads.initDelaySeconds", "0.5"}}));
  std::vector<std::optional<InitializationStatus>> answers;
  AdsSdk::Initialize([&](std::optional<InitializationStatus> status) { answers.push_back(status); });
  // The second call comes while the first is still pending. It joins that start, so both are
  // answered together and no second delay begins.
  AdsSdk::Initialize([&](std::optional<InitializationStatus> status) { answers.push_back(status); });
  h.StepSeconds(0.45);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(AdsSdk::IsInitialized());
  // 0.45 seconds were short of the 0.5 delay, and this brings the total to 0.55.
  h.StepSeconds(0.1);
  ASSERT_EQ(answers.size(), 2u) << "both callers of the one pending start";
  ASSERT_TRUE(answers[0].has_value());
  const auto& adapters = answers[0]->getAdapterStatusMap();
  ASSERT_EQ(adapters.size(), 1u);
  EXPECT_EQ(adapters[0].first, AdsSdk::kLocalAdapterName);
  EXPECT_EQ(ToString(adapters[0].second.InitializationState), "Ready");

  // The SDK is ready now, so the answer needs just one frame and not another half second.
  AdsSdk::Initialize([&](std::optional<InitializationStatus> status) { answers.push_back(status); });
  h.Step();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_TRUE(answers[2].has_value());
}

TEST(AdsSdk, AFailedInitialisationAnswersNoneAndMayBeTriedAgain) {
  EngineHarness h(AdsOptions({{"ads.initFailureRate", "1"}}));
  // Keeps only whether a status came: false stands for a failed start.
  std::vector<bool> answers;
  AdsSdk::Initialize([&](std::optional<InitializationStatus> status) { answers.push_back(status.has_value()); });
  h.StepSeconds(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  // A failure must not be remembered as a finished start. If it were, this call would be answered
  // with a status or not at all.
  AdsSdk::Initialize([&](std::optional<InitializationStatus> status) { answers.push_back(status.has_value()); });
  h.StepSeconds(1);
  EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a second attempt runs (and fails again here)";
}

TEST(AdsSdk, LoadsWaitForInitialisationThenFinishAfterTheLoadDelay) {
  EngineHarness h(AdsOptions({{"ads.loadDelaySeconds", "1"}, {"ads.initDelaySeconds", "0.5"}}));
  std::shared_ptr<RewardedAd> loaded;
  RewardedAd::Load(kUnit, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = std::move(ad); });
  // Three seconds are well past the one-second load delay, so only the missing initialisation can
  // be holding the load back.
  h.StepSeconds(3);
  EXPECT_EQ(loaded, nullptr) << "no ad before the SDK is initialised";
  ASSERT_TRUE(InitializeSdk(h));
  // The load delay counts from initialisation and not from the request: nothing has come after 0.9
  // seconds, and the ad is there after 1.1.
  h.StepSeconds(0.9);
  EXPECT_EQ(loaded, nullptr);
  h.StepSeconds(0.2);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->CanShowAd());
  EXPECT_EQ(loaded->adUnitId(), kUnit);
}

TEST(AdsSdk, LoadErrorsComeBackAsErrors) {
  EngineHarness h(AdsOptions({{"ads.loadFailureRate", "1"}}));
  ASSERT_TRUE(InitializeSdk(h));
  std::vector<std::string> errors;
  auto record = [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    EXPECT_EQ(ad, nullptr);
    errors.push_back(error ? error->message : "no error");
  };
  // The answers come in the reverse order of the requests. The empty id is refused without waiting
  // for the load delay, so its error is recorded first although it was asked for second.
  InterstitialAd::Load("unit", record);
  InterstitialAd::Load("", record);
  h.StepSeconds(2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "No ad unit id is set for interstitial ads") << "answered at once";
  EXPECT_EQ(errors[1], "No fill: the local ad network has no ad for unit");
}

TEST(AdsSdk, NotificationsAreRaisedOnTheWorkerAndRunOnTheMainThreadWhileFramesRun) {
  EngineHarness h(AdsOptions({{"ads.loadDelaySeconds", "0.05"}, {"ads.initDelaySeconds", "0"}}));
  ASSERT_TRUE(InitializeSdk(h));
  AdsSdkSystem& sdk = h.engine().System<AdsSdkSystem>();
  sdk.setLockStep(false);  // the worker finishes loads while the frames go on
  const std::thread::id mainThread = std::this_thread::get_id();
  EXPECT_NE(sdk.worker().threadId(), mainThread);

  constexpr int kLoads = 400;
  // Each load has its own counter, so a lost answer (0) and a repeated one (2) both show. Plain
  // ints are enough because the callbacks are expected on the main thread, which is what
  // offMainThread verifies.
  std::vector<int> answers(kLoads, 0);
  int offMainThread = 0;
  for (int i = 0; i < kLoads; ++i) {
    // The index is captured by value, because the loop has moved on by the time the answer
    // arrives.
    RewardedAd::Load(kUnit, [&, i](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
      if (std::this_thread::get_id() != mainThread) ++offMainThread;
      if (ad) ++answers[i];
    });
    // Every seventh request steps 3 ms, which makes 58 steps or 174 ms over the 400 requests. The
    // first loads pass their 50 ms delay long before the last ones are requested.
    if (i % 7 == 0) h.Step(0.003);  // loads come due while more are requested
  }
  for (int frame = 0; frame < 200; ++frame) h.Step(0.001);
  // The order matters: the long step makes every remaining load due, WaitIdle lets the worker
  // finish them, and the last step runs the answers on the main thread. Without that last step,
  // some could still be waiting when they are counted.
  h.Step(1);
  sdk.worker().WaitIdle();
  h.Step();
  EXPECT_EQ(offMainThread, 0);
  for (int i = 0; i < kLoads; ++i) EXPECT_EQ(answers[i], 1) << "load " << i << " answered once";
  EXPECT_EQ(sdk.worker().PendingJobs(), 0u);
}

TEST(AdsSdk, ARewardedAdShowsAPanelAndPaysOutOnceAfterItsWatchTime) {
  EngineHarness h(AdsOptions({{"ads.rewardedWatchSeconds", "5"}}));
  ASSERT_TRUE(InitializeSdk(h));
  std::shared_ptr<RewardedAd> ad = LoadRewarded(h);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> journal;
  // The handlers are added before Show, so the opening cannot be missed. One journal for all three
  // events also records their order.
  ad->OnAdFullScreenContentOpened.Add([&] { journal.push_back("opened"); });
  ad->OnAdFullScreenContentClosed.Add([&] { journal.push_back("closed"); });
  std::thread::id rewardThread;
  ad->Show([&] {
    journal.push_back("reward");
    rewardThread = std::this_thread::get_id();
  });
  // Checked before any frame has run: Show uses the ad up at once, not when the panel appears.
  EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
  h.Step();
  h.Step();
  EXPECT_TRUE(AdOnScreen());
  EXPECT_EQ(journal, std::vector<std::string>{"opened"});
  h.SetTimeScale(0);  // the watch time is real time: a paused game still pays out
  // 4.8 seconds stay below the watch time of 5, and the next 0.4 bring it to 5.2. With the time
  // scale at 0, a timer running on game time would never get there.
  h.StepSeconds(4.8);
  EXPECT_EQ(journal.size(), 1u);
  h.StepSeconds(0.4);
  EXPECT_EQ(journal, (std::vector<std::string>{"opened", "reward"}));
  EXPECT_EQ(rewardThread, std::this_thread::get_id());
  // The panel's status text changes with the payout and tells the player that the ad may now be
  // closed.
  EXPECT_EQ(GameObject::Find("Status")->GetComponent<Text>()->text, "Награда получена — можно закрыть");
  // The ad stays open for ten more seconds, which would reveal a second payout. The journal check
  // after the close confirms there was one.
  h.StepSeconds(10);
  ASSERT_TRUE(Press("CloseAdButton"));
  h.Step();
  h.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"opened", "reward", "closed"}));
  EXPECT_FALSE(AdOnScreen());
}

TEST(AdsSdk, ARewardedAdClosedEarlyPaysNothing) {
  EngineHarness h;
  ASSERT_TRUE(InitializeSdk(h));
  std::shared_ptr<RewardedAd> ad = LoadRewarded(h);
  ASSERT_NE(ad, nullptr);
  int rewards = 0;
  int closes = 0;
  ad->OnAdFullScreenContentClosed.Add([&] { ++closes; });
  ad->Show([&] { ++rewards; });
  // Two seconds end before the watch time is over, so the close comes ahead of the reward.
  h.StepSeconds(2);
  ASSERT_TRUE(Press("CloseAdButton"));
  // Keeps running after the close to show that the watch timer does not pay out later and that the
  // close is raised once.
  h.StepSeconds(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
}

TEST(AdsSdk, AShowThatFailsRaisesTheFailureAndPutsNothingOnScreen) {
  EngineHarness h(AdsOptions({{"ads.showFailureRate", "1"}}));
  ASSERT_TRUE(InitializeSdk(h));
  std::shared_ptr<InterstitialAd> ad;
  InterstitialAd::Load("unit", [&](std::shared_ptr<InterstitialAd> loaded, std::optional<AdError>) { ad = loaded; });
  h.StepSeconds(2);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> failures;
  // Added before Show, because the failure is reported through this event and Show itself returns
  // nothing that is checked.
  ad->OnAdFullScreenContentFailed.Add([&](const AdError& error) { failures.push_back(error.message); });
  ad->Show();
  h.StepSeconds(1);
  EXPECT_EQ(failures, std::vector<std::string>{"The ad could not be shown"});
  EXPECT_FALSE(AdOnScreen());
  ad->Show();  // an ad is shown once, even when that failed
  h.Step();
  // The second attempt raises the event again, so a caller hears about every refused show.
  EXPECT_EQ(failures.size(), 2u);
}

TEST(AdsSdk, TheInspectorOpensOnceTheSdkIsInitialised) {
  EngineHarness h;
  std::vector<std::string> answers;
  // Turns each answer into text, so that one list shows both the results and their order.
  auto record = [&](std::optional<AdError> error) { answers.push_back(error ? error->message : "opened"); };
  AdsSdk::OpenAdInspector(record);
  h.Step();
  ASSERT_TRUE(InitializeSdk(h));
  AdsSdk::OpenAdInspector(record);
  // The inspector from the call before is still open, so this request is refused and does not open
  // a second one.
  AdsSdk::OpenAdInspector(record);
  h.Step();
  EXPECT_EQ(answers, (std::vector<std::string>{"the Mobile Ads SDK is not initialised", "opened", "another form is open"}));
  ASSERT_TRUE(Press("CloseInspectorButton"));
  h.Step();
  EXPECT_EQ(GameObject::Find("AdInspector"), nullptr);
}

TEST(AdsSdk, UnreadableSettingsKeepTheirDefaultsAndSayWhy) {
  // The two values fail differently: "soon" is not a number and gives way to the default, while 7
  // is a readable number that is lowered to the limit of 1.
  EngineHarness h(AdsOptions({{"ads.loadDelaySeconds", "soon"}, {"ads.loadFailureRate", "7"}}));
  // Read while the harness is alive, since it supplies these options and holds the warning checked
  // below.
  const AdsSettings settings = AdsSettings::Read();
  EXPECT_EQ(settings.loadDelaySeconds, 1.0);
  EXPECT_EQ(settings.loadFailureRate, 1.0) << "rates are at most 1";
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Setting ads.loadDelaySeconds = 'soon' is not a number of 0 or more; 1.000000 is used"));
}

}  // namespace
}  // namespace cc
