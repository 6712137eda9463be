#pragma once
// The consent service's forms, drawn over the game as full-screen panels: the consent form a
// new player answers, and the privacy options form that lets a player change the answer.

#include <functional>
#include <optional>

#include "platform/sdk/consent_information.h"

namespace cc {

class ConsentForm {
 public:
  // Object names of the forms' buttons.
  static constexpr const char* kAcceptButton = "ConsentAcceptButton";
  static constexpr const char* kRefuseButton = "ConsentRefuseButton";
  static constexpr const char* kKeepButton = "ConsentKeepButton";

  // Shows the consent form when the consent service requires an answer; the notification
  // comes once the player has answered (or at once when no form is needed), with the error
  // or none.
  static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onComplete);
  // Shows the privacy options form; an error when the service has not said it offers one.
  static void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onComplete);
};

}  // namespace cc
