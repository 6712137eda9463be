// Ads start-up: configuration, the consent flow and one initialisation of the SDK, and the two
// operations for settings screens.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/sdk/consent_form.h"
#include "platform/sdk/consent_information.h"
#include "rewards/ads_initializer.h"

namespace cc {
namespace {

using test::AdsOptions;
using test::Press;

// Logged once for each attempt, so counting this line counts the attempts, including failed ones.
constexpr const char* kInitializing = "Google Mobile Ads Initializing.";
// Logged only when an attempt succeeds.
constexpr const char* kComplete = "Google Mobile Ads initialization complete.";

// The consent controller is wired by hand before the first frame, in which the initializer starts
// gathering consent. The object's name matters: later tests find it by that name to destroy it.
AdsInitializer* AddInitializer() {
  GameObject* object = GameObject::Create("AdsInitializer");
  auto* consent = object->AddComponent<ConsentController>();
  auto* initializer = object->AddComponent<AdsInitializer>();
  initializer->_consentController = consent;
  return initializer;
}

TEST(AdsInitializer, ConfiguresTheSdkWithTheTestDevices) {
  EngineHarness h(AdsOptions({{"ads.testDeviceId", "0123456789ABCDEF0123456789ABCDEF"}}));
  AddInitializer();
  h.Step();
  EXPECT_TRUE(AdsSdk::iOSAppPauseOnBackground());
  // The configured id is added after the simulator entry and does not replace it.
  EXPECT_EQ(AdsSdk::GetRequestConfiguration().TestDeviceIds,
            (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
  EXPECT_TRUE(h.HasLog("Google Mobile Ads gathering consent."));
}

TEST(AdsInitializer, WithConsentStoredItInitialisesAtOnceAndTheConsentAnswerAddsNothing) {
  EngineHarness h;
  // Stored before the initializer exists, so its first frame already finds consent and need not
  // wait for the consent service.
  ConsentInformation::Store(ConsentChoice::Granted);
  AddInitializer();
  h.Step();
  EXPECT_TRUE(h.HasLog(kInitializing));
  // The state has three values: false while an attempt is under way, true once it has succeeded,
  // and nullopt again after a failure, which leaves room for another attempt.
  EXPECT_EQ(AdsInitializer::_isInitialized(), std::optional<bool>(false));
  h.StepSeconds(2);
  EXPECT_TRUE(h.HasLog("Google Mobile Ads consent updated: Obtained"));
  EXPECT_TRUE(h.HasLog("Adapter LocalTestAdNetwork is Ready"));
  EXPECT_TRUE(h.HasLog(kComplete));
  // Two events can start the SDK here, the stored consent at start and the consent answer later.
  // One logged attempt shows that the second found the work already begun.
  EXPECT_EQ(h.CountLog(kInitializing), 1);
  EXPECT_EQ(AdsInitializer::_isInitialized(), std::optional<bool>(true));
}

TEST(AdsInitializer, OnAFirstRunTheSdkStartsOnlyAfterThePlayerAllowsAds) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepts" : "refuses");
    EngineHarness h;
    AddInitializer();
    h.StepSeconds(2);
    EXPECT_FALSE(h.HasLog(kInitializing)) << "the form waits for the player";
    ASSERT_TRUE(Press(accept ? ConsentForm::kAcceptButton : ConsentForm::kRefuseButton));
    h.StepSeconds(2);
    // The status is "Obtained" after a refusal too: it says that the player has answered, not that
    // ads are allowed. Whether the SDK starts depends on the answer itself.
    EXPECT_TRUE(h.HasLog("Google Mobile Ads consent updated: Obtained"));
    EXPECT_EQ(h.HasLog(kComplete), accept);
    EXPECT_EQ(AdsSdk::IsInitialized(), accept);
  }
}

TEST(AdsInitializer, AConsentErrorIsLoggedAndStoredConsentStillStartsTheSdk) {
  EngineHarness h(AdsOptions({{"ads.consentFailureRate", "1"}}));
  ConsentInformation::Store(ConsentChoice::Granted);
  AddInitializer();
  // The consent request fails in this test, so the stored choice is the only thing that can start
  // the SDK.
  h.StepSeconds(2);
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Failed to gather consent with error: the consent service could not be reached"));
  EXPECT_TRUE(h.HasLog(kComplete));
}

TEST(AdsInitializer, AFailedInitialisationIsTriedAgainByTheNextConsentCompletion) {
  EngineHarness h(AdsOptions({{"ads.initFailureRate", "1"}}));
  ConsentInformation::Store(ConsentChoice::Granted);
  AddInitializer();
  h.StepSeconds(0.3);  // the consent refresh (0.5 s) is still under way
  h.StepSeconds(0.3);  // the first attempt (0.5 s) has failed, the consent answer comes after it
  h.StepSeconds(2);
  // A lower bound only: the consent answer may itself start a further attempt after the first has
  // failed.
  EXPECT_GE(h.CountLog("Google Mobile Ads initialization failed."), 1);
  EXPECT_EQ(AdsInitializer::_isInitialized(), std::nullopt);
  // The log is not cleared, so the later count has to exceed this one to prove a new attempt.
  const int attempts = h.CountLog(kInitializing);
  // The initialisation state is static and outlives the component. The step lets the destruction
  // take effect before an object of the same name is added.
  Destroy(GameObject::Find("AdsInitializer"));
  h.Step();
  AddInitializer();  // the next scene's start-up
  h.StepSeconds(2);
  EXPECT_GT(h.CountLog(kInitializing), attempts);
}

TEST(AdsInitializer, ASecondInitializerInALaterSceneDoesNotInitialiseAgain) {
  EngineHarness h;
  ConsentInformation::Store(ConsentChoice::Granted);
  AddInitializer();
  h.StepSeconds(2);
  ASSERT_TRUE(h.HasLog(kComplete));
  Destroy(GameObject::Find("AdsInitializer"));
  h.Step();
  // The new component finds the static state already true, so it gathers consent again but starts
  // no second initialisation.
  AddInitializer();
  h.StepSeconds(2);
  EXPECT_EQ(h.CountLog(kInitializing), 1);
  EXPECT_EQ(h.CountLog("Google Mobile Ads gathering consent."), 2) << "consent is gathered again";
}

TEST(AdsInitializer, InspectorAndPrivacyOptionsReportHowTheyWent) {
  EngineHarness h;
  AdsInitializer* initializer = AddInitializer();
  h.Step();
  // One frame in, no consent has been given and the SDK has not started, so both operations must
  // report an error.
  initializer->OpenAdInspector();
  h.Step();
  EXPECT_TRUE(h.HasLog("Opening ad Inspector."));
  EXPECT_TRUE(h.HasLog(LogLevel::Error, "Ad Inspector failed to open with error: the Mobile Ads SDK is not initialised"));
  initializer->OpenPrivacyOptions();
  h.Step();
  EXPECT_TRUE(h.HasLog(LogLevel::Error,
                       "Failed to show consent privacy form with error: the privacy options form is not available"));

  // Time for the consent form to appear. Accepting it starts the SDK, after which the same two
  // operations are expected to succeed.
  h.StepSeconds(1);
  ASSERT_TRUE(Press(ConsentForm::kAcceptButton));
  h.StepSeconds(2);
  initializer->OpenAdInspector();
  h.Step();
  EXPECT_TRUE(h.HasLog("Ad Inspector opened successfully."));
  ASSERT_TRUE(Press("CloseInspectorButton"));
  h.Step();
  initializer->OpenPrivacyOptions();
  // The test steps no frame before this press, so the form has to be up by the time
  // OpenPrivacyOptions returns.
  ASSERT_TRUE(Press(ConsentForm::kKeepButton));
  h.StepFrames(2);
  EXPECT_TRUE(h.HasLog("Privacy form opened successfully."));
}

}  // namespace
}  // namespace cc
