/*
 * Configures the ads SDK and starts it by whichever of two routes first finds consent: Start
 * itself, when consent already allows requests, or the callback of the consent form. Both routes
 * end in InitializeAds, where a shared three-state flag keeps attempts from overlapping. The flag
 * and the test device list belong to the run, not to a component, so a later instance finds them
 * as they were left.
 */
#include "rewards/ads_initializer.h"

#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/core/run_static.h"
#include "platform/core/settings.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/ads_settings.h"

namespace cc {
namespace {

struct SharedState {
  bool configured = false;
  std::vector<std::string> testDeviceIds;
  std::optional<bool> isInitialized;
};
RunStatic<SharedState> shared;

}  // namespace

std::vector<std::string>& AdsInitializer::TestDeviceIds() {
  SharedState& state = shared.Get();
  // Filled on the first call only. Callers get a reference, so what they change in the list is
  // neither overwritten nor duplicated by later calls.
  if (!state.configured) {
    state.configured = true;
    state.testDeviceIds = {AdsSdk::kSimulatorTestDeviceId};
    const std::string device = Settings::Text(AdsSettings::kTestDeviceId);
    if (!device.empty()) state.testDeviceIds.push_back(device);
  }
  return state.testDeviceIds;
}

std::optional<bool>& AdsInitializer::_isInitialized() { return shared->isInitialized; }

void AdsInitializer::Start() {
  AdsSdk::SetiOSAppPauseOnBackground(true);
  RequestConfiguration configuration;
  configuration.TestDeviceIds = TestDeviceIds();
  AdsSdk::SetRequestConfiguration(std::move(configuration));
  if (!_consentController) {
    Log::Error("AdsInitializer: _consentController не назначен, реклама не запускается");
    return;
  }
  // Consent that is already on record starts the ads without waiting for the form. Gathering still
  // follows, and its own call to InitializeAds does nothing if this attempt is pending or done.
  if (_consentController->CanRequestAds()) InitializeAds();
  InitializeAdsConsent();
}

void AdsInitializer::InitializeAdsConsent() {
  Log::Info("Google Mobile Ads gathering consent.");
  // The answer is read from the consent service itself: the first run's form may still be open
  // when the menu that asked (and its controller) is gone.
  _consentController->GatherConsent([](std::optional<std::string> error) {
    if (error) {
      Log::Error("Failed to gather consent with error: " + *error);
    } else {
      Log::Info("Google Mobile Ads consent updated: " + std::string(ToString(ConsentInformation::GetConsentStatus())));
    }
    // Asked even after an error, since consent given earlier may still allow requests.
    if (ConsentInformation::CanRequestAds()) InitializeAds();
  });
}

void AdsInitializer::InitializeAds() {
  // Tests for a value, not for true: a pending attempt holds false and must block a second one
  // just as a finished one does.
  if (_isInitialized().has_value()) return;
  _isInitialized() = false;
  Log::Info("Google Mobile Ads Initializing.");
  AdsSdk::Initialize([](std::optional<InitializationStatus> status) {
    if (!status) {
      Log::Error("Google Mobile Ads initialization failed.");
      // Back to none, so the next call may try again; leaving false would block every later
      // attempt.
      _isInitialized().reset();
      return;
    }
    for (const auto& [name, adapter] : status->getAdapterStatusMap())
      Log::Info(FormatIndexed("Adapter {0} is {1}", name, ToString(adapter.InitializationState)));
    Log::Info("Google Mobile Ads initialization complete.");
    _isInitialized() = true;
  });
}

void AdsInitializer::OpenAdInspector() {
  Log::Info("Opening ad Inspector.");
  AdsSdk::OpenAdInspector([](std::optional<AdError> error) {
    if (error) {
      Log::Error("Ad Inspector failed to open with error: " + error->message);
    } else {
      Log::Info("Ad Inspector opened successfully.");
    }
  });
}

void AdsInitializer::OpenPrivacyOptions() {
  if (!_consentController) {
    Log::Error("AdsInitializer: _consentController не назначен");
    return;
  }
  _consentController->ShowPrivacyOptionsForm([](std::optional<std::string> error) {
    if (error) {
      Log::Error("Failed to show consent privacy form with error: " + *error);
    } else {
      Log::Info("Privacy form opened successfully.");
    }
  });
}

}  // namespace cc
