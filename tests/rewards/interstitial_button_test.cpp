// A scene-change button with an interstitial in front: straight through with no ad ready, after
// the close with one, nothing without an ads manager, and staying put when the ad fails.
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "platform/core/time.h"
#include "rewards/interstitial_button.h"
#include "shell/loading_scenes.h"

namespace cc {
namespace {

using test::AddAdsManager;
using test::AdOnScreen;
using test::AdsOptions;
using test::AnalyticsLine;
using test::InitializeSdk;
using test::Press;
using test::StepUntil;

// These events carry no parameters, so the default "{}" of AnalyticsLine is what the log holds.
const std::string kStart = AnalyticsLine("ad_inter_start");
const std::string kComplete = AnalyticsLine("ad_inter_complete");
const std::string kNotReady = "реклама не готова — просто переходим";
// Only the fixed start of the line. What follows varies from run to run, so it has to be matched
// as a prefix.
const std::string kLoadBegins = "[LOADSCENE] Button pressed, starting load of Map at ";

// rfind with position 0 can match only at the beginning of the line, which makes it a "starts
// with" test.
bool LoadRequested(const EngineHarness& h) {
  for (const std::string& line : h.LogTexts())
    if (line.rfind(kLoadBegins, 0) == 0) return true;
  return false;
}

// TEST_F creates its fixture without arguments, so the variants below are derived classes that
// pass other values to this constructor.
class InterstitialButtonTest : public ::testing::Test {
 protected:
  explicit InterstitialButtonTest(bool withManager = true, const char* showFailureRate = "0")
      : h(AdsOptions({{"ads.showFailureRate", showFailureRate}})) {
    // The scene is built only when loaded, so the lambda fills the fixture's pointers then. It
    // takes withManager by value because it is stored beyond the constructor's parameters.
    h.RegisterScene("Menu", [this, withManager] {
      if (withManager) AddAdsManager();
      GameObject::Create("Loader")->AddComponent<LoadingScenes>();
      GameObject* object = GameObject::Create("PlayButton");
      button = object->AddComponent<Button>();
      interstitial = object->AddComponent<InterstitialButton>();
      interstitial->loadSceneName = "Map";
    });
    h.RegisterScene("Map", [] {});
    h.LoadScene("Menu");
    // Runs the components' first frame, so the button is listening before a test clicks it.
    h.Step();
  }

  // Returns void because the ASSERT_ macros require it. It reads the shared manager, so it is of
  // use only in fixtures that create one.
  void WaitForAd() {
    ASSERT_TRUE(InitializeSdk(h));
    ASSERT_TRUE(StepUntil(h, [] { return AdsManager::Instance()->interstitialAd->IsReady(); }));
  }

  EngineHarness h;
  Button* button = nullptr;
  InterstitialButton* interstitial = nullptr;
};

TEST_F(InterstitialButtonTest, WithNoAdReadyItReportsTheStartAndLoadsAtOnceAtFullSpeed) {
  // Starts from a stopped game, so the time scale of 1 checked below must have been set by the
  // press.
  h.SetTimeScale(0);
  button->Click();
  EXPECT_TRUE(h.HasLog(kStart));
  EXPECT_TRUE(h.HasLog(kNotReady));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(LoadRequested(h));
  ASSERT_TRUE(StepUntil(h, [&] { return h.engine().activeSceneName() == "Map"; }, 6));
  // No ad was shown, so the start report has no matching completion.
  EXPECT_FALSE(h.HasLog(kComplete));
}

TEST_F(InterstitialButtonTest, WithAnAdReadyTheSceneChangesTheFrameAfterTheClose) {
  WaitForAd();
  // A value that is neither 0 nor 1, so a reset to full speed on this path would be noticed.
  h.SetTimeScale(0.5f);
  button->Click();
  EXPECT_TRUE(h.HasLog(kStart));
  EXPECT_FALSE(h.HasLog(kNotReady));
  h.StepFrames(3);
  ASSERT_TRUE(AdOnScreen());
  h.StepSeconds(5);
  EXPECT_FALSE(LoadRequested(h)) << "the ad stays until the player closes it";
  ASSERT_TRUE(Press("CloseAdButton"));
  h.Step();  // the closed notification arrives; the button's next frame step changes scene
  EXPECT_TRUE(h.HasLog(kComplete));
  EXPECT_TRUE(LoadRequested(h));
  // One more frame, in which a repeated scene change would log a second line.
  h.Step();
  int loads = 0;
  // The comparison adds 1 for a matching line and 0 for the rest.
  for (const std::string& line : h.LogTexts()) loads += line.rfind(kLoadBegins, 0) == 0;
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Time::timeScale(), 0.5f) << "this path leaves the time scale alone";
}

class InterstitialButtonWithoutManager : public InterstitialButtonTest {
 protected:
  InterstitialButtonWithoutManager() : InterstitialButtonTest(false) {}
};

TEST_F(InterstitialButtonWithoutManager, APressDoesNothingAtAll) {
  button->Click();
  h.StepSeconds(5);
  // Even the start report is withheld here, unlike the case where a manager exists but has no ad
  // ready.
  EXPECT_FALSE(h.HasLog(kStart));
  EXPECT_FALSE(LoadRequested(h));
  EXPECT_EQ(h.engine().activeSceneName(), "Menu");
}

class InterstitialButtonFailingAd : public InterstitialButtonTest {
 protected:
  InterstitialButtonFailingAd() : InterstitialButtonTest(true, "1") {}
};

TEST_F(InterstitialButtonFailingAd, AnAdThatFailsToShowKeepsTheSceneAndTheButtonPressable) {
  WaitForAd();
  button->Click();
  // Long enough for a delayed scene change to show itself, had the failure been treated like a
  // close.
  h.StepSeconds(5);
  EXPECT_FALSE(AdOnScreen());
  EXPECT_FALSE(LoadRequested(h));
  EXPECT_FALSE(h.HasLog(kComplete));
  EXPECT_TRUE(button->IsInteractable());
  // After the failed show another ad is loaded, so the player can try again.
  ASSERT_TRUE(StepUntil(h, [] { return AdsManager::Instance()->interstitialAd->IsReady(); }));
  button->Click();
  // The second press is reported as well, which shows that the failure left the button working.
  EXPECT_EQ(h.CountLog(kStart), 2);
}

}  // namespace
}  // namespace cc
