#pragma once
// Starts the advertising SDK when its scene starts: configures it, gathers the player's consent
// through the consent controller and initialises the SDK once consent allows ad requests
// (at most once at a time, and never again after success). Settings screens use its two
// operations for the ad diagnostic overlay and the privacy options form.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/sdk/consent_controller.h"

namespace cc {

class AdsInitializer : public Component {
 public:
  // Devices that receive test ads: the SDK's simulator marker and the installation's test
  // device (ads.testDeviceId). Shared for the run.
  static std::vector<std::string>& TestDeviceIds();
  // None: not started or the last attempt failed; false: pending; true: done. Shared for the run.
  static std::optional<bool>& _isInitialized();

  Ref<ConsentController> _consentController;

  void Start() override;

  void OpenAdInspector();
  void OpenPrivacyOptions();

 private:
  void InitializeAdsConsent();
  static void InitializeAds();
};

}  // namespace cc
