// The consent service and controller: the stored answer, the refresh, the consent form a new
// player answers and the privacy options form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/consent_controller.h"
#include "platform/sdk/consent_form.h"
#include "platform/sdk/consent_information.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_button.h"
#include "support/ads_test_support.h"

namespace cc {
namespace {

using test::AdsOptions;
using test::Press;

// Plays the consent flow as a player would meet it, with a ConsentController on a GameObject and
// its forms answered by pressing their buttons. Gather starts the refresh and steps the harness,
// and the controller's callback reports the end of the flow and its error, if any. The answer
// itself lives in PlayerPrefs behind ConsentInformation, so tests that need an earlier answer
// store or plant it before they create the controller. Each test, and each pass of a loop over
// cases, has a harness of its own.
struct Gathered {
  bool done = false;
  std::optional<std::string> error;
};

Gathered Gather(EngineHarness& h, ConsentController& controller, double seconds = 2) {
  Gathered result;
  controller.GatherConsent([&](std::optional<std::string> error) {
    result.done = true;
    result.error = std::move(error);
  });
  // Steps a fixed time instead of waiting for the callback, so a flow held up by an open form
  // still returns to the test, with done false.
  h.StepSeconds(seconds);
  return result;
}

TEST(Consent, ANewPlayerAnswersTheFormAndTheAnswerIsKept) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepts" : "refuses");
    // A new harness for each pass: the answer stored by the accepting pass must not reach the
    // refusing one, which again expects Unknown.
    EngineHarness h;
    auto* controller = GameObject::Create("Consent")->AddComponent<ConsentController>();
    EXPECT_EQ(controller->consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(controller->CanRequestAds());
    Gathered gathered = Gather(h, *controller);
    EXPECT_FALSE(gathered.done) << "waits for the player's answer";
    EXPECT_EQ(controller->consentStatus(), ConsentStatus::Required);
    ASSERT_TRUE(Press(accept ? ConsentForm::kAcceptButton : ConsentForm::kRefuseButton));
    h.StepFrames(2);
    EXPECT_TRUE(gathered.done);
    EXPECT_EQ(gathered.error, std::nullopt);
    // Obtained says only that the player has answered. Which way is told by CanRequestAds, true
    // after accepting and false after refusing.
    EXPECT_EQ(controller->consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(controller->CanRequestAds(), accept);
    EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
    // The numbers are the saved format: 3 for accepted, 4 for refused. Changing them would alter
    // how preferences already on players' devices are read.
    EXPECT_EQ(PlayerPrefs::GetInt(ConsentInformation::kStoredStateKey), accept ? 3 : 4);
  }
}

TEST(Consent, AStoredAnswerAllowsRequestsAtOnceAndIsNotAskedAgain) {
  EngineHarness h;
  ConsentInformation::Store(ConsentChoice::Granted);
  auto* controller = GameObject::Create("Consent")->AddComponent<ConsentController>();
  EXPECT_TRUE(controller->CanRequestAds()) << "before any refresh";
  const Gathered gathered = Gather(h, *controller);
  EXPECT_TRUE(gathered.done);
  EXPECT_EQ(gathered.error, std::nullopt);
  EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
  const auto parameters = ConsentInformation::LastRequestParameters();
  // Stops the test here when no request was made, since reading an empty optional is undefined.
  ASSERT_TRUE(parameters.has_value());
  EXPECT_FALSE(parameters->TagForUnderAgeOfConsent);
}

TEST(Consent, ARefreshErrorIsReportedAndKeepsTheStoredAnswer) {
  // A rate of 1 makes the refresh fail every time, so the outcome does not depend on chance.
  EngineHarness h(AdsOptions({{"ads.consentFailureRate", "1"}}));
  ConsentInformation::Store(ConsentChoice::Granted);
  auto* controller = GameObject::Create("Consent")->AddComponent<ConsentController>();
  const Gathered gathered = Gather(h, *controller);
  EXPECT_TRUE(gathered.done);
  EXPECT_EQ(gathered.error, std::optional<std::string>("the consent service could not be reached"));
  // The error and the permission are independent: the failed refresh is reported, while the answer
  // granted earlier still counts.
  EXPECT_TRUE(controller->CanRequestAds());
}

TEST(Consent, WhereConsentIsNotRequiredAdsMayBeRequestedWithoutAForm) {
  EngineHarness h(AdsOptions({{"ads.consentRequired", "false"}}));
  auto* controller = GameObject::Create("Consent")->AddComponent<ConsentController>();
  const Gathered gathered = Gather(h, *controller);
  EXPECT_TRUE(gathered.done);
  // No answer was stored and none was asked for, so the permission comes from this status alone.
  EXPECT_EQ(controller->consentStatus(), ConsentStatus::NotRequired);
  EXPECT_TRUE(controller->CanRequestAds());
  EXPECT_EQ(GameObject::Find("ConsentForm"), nullptr);
}

TEST(Consent, EveryUnreadableStoredAnswerIsKeptAsideWithItsTypeBeforeItIsReplaced) {
  struct Case {
    const char* name;
    // Plain function pointers suffice because the lambdas below capture nothing.
    void (*plant)(std::string_view key);
    // Reads back with the getter of the planted type, so an answer converted on the way fails. The
    // numeric getters fall back to -1, which matches neither 77 nor 3.5, so a missing key fails
    // too.
    bool (*kept)(std::string_view key);
  };
  const Case cases[] = {
      {"an unknown number", [](std::string_view key) { PlayerPrefs::SetInt(key, 77); },
       [](std::string_view key) { return PlayerPrefs::GetInt(key, -1) == 77; }},
      {"a fraction", [](std::string_view key) { PlayerPrefs::SetFloat(key, 3.5f); },
       [](std::string_view key) { return PlayerPrefs::GetFloat(key, -1) == 3.5f; }},
      {"a text", [](std::string_view key) { PlayerPrefs::SetString(key, "granted"); },
       [](std::string_view key) { return PlayerPrefs::GetString(key) == "granted"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness h;
    c.plant(ConsentInformation::kStoredStateKey);
    auto* controller = GameObject::Create("Consent")->AddComponent<ConsentController>();
    EXPECT_EQ(controller->consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(controller->CanRequestAds());
    // An unreadable answer counts as none: the status goes from Unknown to Required, as for a new
    // player. The old value must already be set aside by then, though the form is still
    // unanswered.
    Gather(h, *controller);
    EXPECT_TRUE(c.kept(ConsentInformation::kUnreadableStateKey));
    EXPECT_EQ(controller->consentStatus(), ConsentStatus::Required);
  }
  // A second unreadable answer takes a key of its own: the one kept first stays.
  EngineHarness h;
  PlayerPrefs::SetInt(ConsentInformation::kUnreadableStateKey, 77);
  PlayerPrefs::SetString(ConsentInformation::kStoredStateKey, "yes");
  // Storing replaces "yes", so it has to be moved first. The plain key already holds 77, and the
  // text goes to the same key with .2 added.
  ConsentInformation::Store(ConsentChoice::Granted);
  EXPECT_EQ(PlayerPrefs::GetInt(ConsentInformation::kUnreadableStateKey), 77);
  EXPECT_EQ(PlayerPrefs::GetString(std::string(ConsentInformation::kUnreadableStateKey) + ".2"), "yes");
  EXPECT_TRUE(ConsentInformation::CanRequestAds());
}

TEST(Consent, ThePrivacyOptionsFormChangesOrKeepsTheAnswerOnceOffered) {
  EngineHarness h;
  auto* controller = GameObject::Create("Consent")->AddComponent<ConsentController>();
  auto* privacy = GameObject::Create("Privacy")->AddComponent<Button>();
  controller->privacyButton = privacy;
  h.Step();
  EXPECT_FALSE(privacy->interactable()) << "not offered before the consent service has answered";
  std::vector<std::string> answers;
  // A call without an error is noted as "shown", so the list keeps the outcome of each request in
  // order.
  auto record = [&](std::optional<std::string> error) { answers.push_back(error.value_or("shown")); };
  // Asked before any refresh, so the callback gets an error and no form opens. This is the first
  // entry in answers.
  controller->ShowPrivacyOptionsForm(record);
  h.Step();
  // With an answer in place, gathering ends without the consent form, and the forms opened below
  // are the privacy ones.
  ConsentInformation::Store(ConsentChoice::Granted);
  Gather(h, *controller);
  EXPECT_TRUE(privacy->interactable());

  controller->ShowPrivacyOptionsForm(record);
  // Keeping closes the form without an error and leaves the grant as it was. Refusing, further
  // down, replaces it; both are recorded as "shown".
  ASSERT_TRUE(Press(ConsentForm::kKeepButton));
  h.StepFrames(2);
  EXPECT_TRUE(controller->CanRequestAds());
  controller->ShowPrivacyOptionsForm(record);
  ASSERT_TRUE(Press(ConsentForm::kRefuseButton));
  h.StepFrames(2);
  EXPECT_FALSE(controller->CanRequestAds());
  EXPECT_EQ(answers, (std::vector<std::string>{"the privacy options form is not available", "shown", "shown"}));
}

}  // namespace
}  // namespace cc
