/*
 * Runs the consent sequence and keeps the privacy button in step with it. GatherConsent refreshes
 * the consent information first, because both the right to request ads and the need for a form are
 * read from the state that refresh leaves behind. The button is updated after each service or form
 * answer, before the caller is notified.
 */
#include "platform/sdk/consent_controller.h"

#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/consent_form.h"
#include "platform/ui/ui_button.h"

namespace cc {
namespace {
std::optional<std::string> ErrorText(const std::optional<FormError>& error) {
  return error ? std::optional<std::string>(error->Message) : std::nullopt;
}
}  // namespace

void ConsentController::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
  ConsentRequestParameters parameters;
  parameters.TagForUnderAgeOfConsent = false;
  parameters.TestDeviceHashedIds = AdsSdk::GetRequestConfiguration().TestDeviceIds;
  // The answers arrive later, when this component may be gone, so self is tested before use;
  // onComplete is called either way.
  const Ref<ConsentController> self(this);
  ConsentInformation::Update(std::move(parameters), [self, onComplete = std::move(onComplete)](
                                                        std::optional<FormError> updateError) mutable {
    if (self) self->UpdatePrivacyButton();
    if (updateError) {
      if (onComplete) onComplete(updateError->Message);
      return;
    }
    if (ConsentInformation::CanRequestAds()) {
      if (onComplete) onComplete(std::nullopt);
      return;
    }
    ConsentForm::LoadAndShowConsentFormIfRequired(
        [self, onComplete = std::move(onComplete)](std::optional<FormError> formError) {
          if (self) self->UpdatePrivacyButton();
          if (onComplete) onComplete(ErrorText(formError));
        });
  });
}

void ConsentController::ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete) {
  const Ref<ConsentController> self(this);
  ConsentForm::ShowPrivacyOptionsForm([self, onComplete = std::move(onComplete)](std::optional<FormError> error) {
    if (self) self->UpdatePrivacyButton();
    if (onComplete) onComplete(ErrorText(error));
  });
}

// The requirement status is Unknown until a refresh succeeds, and Unknown disables the button just
// as NotRequired does. That is why Start and each callback come through here.
void ConsentController::UpdatePrivacyButton() {
  if (privacyButton)
    privacyButton->setInteractable(ConsentInformation::GetPrivacyOptionsRequirementStatus() ==
                                   PrivacyOptionsRequirementStatus::Required);
}

}  // namespace cc
