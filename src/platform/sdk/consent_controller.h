#pragma once
// The consent controller of the advertising SDK package: gathers the player's consent through
// the consent service at start-up and reopens the privacy options form for a settings screen.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/sdk/consent_information.h"

namespace cc {

class Button;

class ConsentController : public Component {
 public:
  // The settings screen's privacy options entry, if the scene has one: usable only when the
  // consent service offers the form.
  Ref<Button> privacyButton;

  // The stored consent allows ad requests.
  bool CanRequestAds() const { return ConsentInformation::CanRequestAds(); }
  ConsentStatus consentStatus() const { return ConsentInformation::GetConsentStatus(); }

  // Refreshes the consent information (not under the age of consent, the SDK's test devices),
  // then: on an error, the notification with its text; when ads may already be requested, the
  // notification with none; otherwise the consent form if the service requires one, then the
  // notification with its error or none.
  void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
  // Shows the privacy options form; the notification carries the error text, or none.
  void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete);

  void Start() override { UpdatePrivacyButton(); }

 private:
  void UpdatePrivacyButton();
};

}  // namespace cc
