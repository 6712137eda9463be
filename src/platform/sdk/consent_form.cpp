/*
 * Builds the two consent panels and returns their outcome to the caller through the SDK's Post.
 * Both public methods first check that the SDK is running, that the form applies and that no other
 * form is open, then share OpenForm. A button press stores the choice, closes the panel and posts
 * the answer, in that order, so the caller already sees the new consent state when it is notified.
 */
#include "platform/sdk/consent_form.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/ui/full_screen_panel.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

using Completion = std::function<void(std::optional<FormError>)>;

void Answer(AdsSdkSystem& sdk, Completion onComplete, std::optional<FormError> error) {
  sdk.Post([onComplete = std::move(onComplete), error = std::move(error)] {
    if (onComplete) onComplete(error);
  });
}

// The panel with the two answers (and, for the privacy options, a button that keeps the answer).
void OpenForm(AdsSdkSystem& sdk, const std::string& title, const std::string& body, bool offerKeep,
              Completion onComplete) {
  FullScreenPanel* panel = FullScreenPanel::Create("ConsentForm", Color(0.1f, 0.11f, 0.16f, 0.98f));
  DontDestroyOnLoad(panel->gameObject());
  panel->AddText("Title", title, {0, 150}, {900, 60}, 34);
  panel->AddText("Body", body, {0, 40}, {820, 140}, 22);
  // Every button finishes the form once: the first press answers, the form goes.
  auto completion = std::make_shared<Completion>(std::move(onComplete));
  // Each button holds its own copy of this lambda, so the completion sits behind a shared pointer:
  // emptying it on the first press makes a second press on another button return early.
  auto choose = [completion](std::optional<ConsentChoice> choice) {
    // The SDK is looked up at press time because the panel may still be there when the reference
    // passed to OpenForm is no longer valid.
    AdsSdkSystem* current = AdsSdkSystem::Current();
    if (current == nullptr || !*completion) return;
    if (choice) ConsentInformation::Store(*choice);
    current->CloseForm();
    Answer(*current, std::exchange(*completion, nullptr), std::nullopt);
  };
  // Three buttons stand at -300, 0 and 300, two at -160 and 160; with a width of 260 that leaves
  // gaps of 40 and 60.
  const float spread = offerKeep ? 300.0f : 160.0f;
  panel->AddButton(ConsentForm::kAcceptButton, Translate("consent.accept"), {-spread, -110}, {260, 56})
      ->onClick.AddListener([choose] { choose(ConsentChoice::Granted); });
  panel->AddButton(ConsentForm::kRefuseButton, Translate("consent.refuse"), {offerKeep ? 0.0f : spread, -110}, {260, 56},
                   Color(0.35f, 0.37f, 0.42f, 1))
      ->onClick.AddListener([choose] { choose(ConsentChoice::Refused); });
  if (offerKeep)
    panel->AddButton(ConsentForm::kKeepButton, Translate("consent.keep"), {spread, -110}, {260, 56},
                     Color(0.35f, 0.37f, 0.42f, 1))
        ->onClick.AddListener([choose] { choose(std::nullopt); });
  sdk.SetForm(&panel->gameObject());
}

// Obtained covers both a yes and a no, so CanRequestAds tells them apart. The status is tested
// first because ads are also allowed when consent is not required, which is not an answer.
std::string CurrentAnswer() {
  if (ConsentInformation::GetConsentStatus() != ConsentStatus::Obtained) return Translate("consent.notAnswered");
  return ConsentInformation::CanRequestAds() ? Translate("consent.nowGranted")
                                             : Translate("consent.nowRefused");
}

}  // namespace

void ConsentForm::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onComplete) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (sdk == nullptr) return;
  // Unknown, NotRequired and Obtained all end here without an error, so a caller can continue its
  // start-up the same way whether or not a form was shown.
  if (ConsentInformation::GetConsentStatus() != ConsentStatus::Required) {
    Answer(*sdk, std::move(onComplete), std::nullopt);
    return;
  }
  if (sdk->formOpen()) {
    Answer(*sdk, std::move(onComplete), FormError{"another form is open"});
    return;
  }
  OpenForm(*sdk, Translate("consent.title"), Translate("consent.body"), false, std::move(onComplete));
}

void ConsentForm::ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onComplete) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (sdk == nullptr) return;
  // This requirement is set by a successful Update and is not stored, so the form is refused until
  // a refresh has succeeded, even if an answer is already stored.
  if (ConsentInformation::GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
    Answer(*sdk, std::move(onComplete), FormError{"the privacy options form is not available"});
    return;
  }
  if (sdk->formOpen()) {
    Answer(*sdk, std::move(onComplete), FormError{"another form is open"});
    return;
  }
  OpenForm(*sdk, Translate("consent.privacyTitle"), CurrentAnswer(), true, std::move(onComplete));
}

}  // namespace cc
