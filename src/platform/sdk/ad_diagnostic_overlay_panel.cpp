#include "platform/sdk/ad_diagnostic_overlay_panel.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/sdk/consent_information.h"
#include "platform/ui/full_screen_panel.h"
#include "platform/ui/ui.h"

namespace cc {
namespace {

std::string Lines(const AdsSdkSystem& sdk) {
  std::string text = std::string("SDK: ") + (sdk.initialized() ? "initialised" : "not initialised") + "\n";
  if (const auto& status = sdk.initializationStatus())
    for (const auto& [name, adapter] : status->getAdapterStatusMap())
      text += "Adapter " + name + ": " + std::string(ToString(adapter.InitializationState)) + "\n";
  text += "Rewarded ad unit: " + sdk.settings().rewardedAdUnitId + "\n";
  text += "Interstitial ad unit: " + sdk.settings().interstitialAdUnitId + "\n";
  std::string devices;
  for (const std::string& id : sdk.requestConfiguration.TestDeviceIds) devices += (devices.empty() ? "" : ", ") + id;
  text += "Test devices: " + (devices.empty() ? std::string("none") : devices) + "\n";
  text += "Consent: " + std::string(ToString(ConsentInformation::GetConsentStatus())) +
          (ConsentInformation::CanRequestAds() ? ", ads may be requested" : ", no ad requests") + "\n";
  text += std::string("Ad on screen: ") + (sdk.showingAd() ? sdk.showingAd()->adUnitId() : "none");
  return text;
}

}  // namespace

GameObject* OpenAdInspectorPanel(AdsSdkSystem& sdk) {
  FullScreenPanel* panel = FullScreenPanel::Create("AdInspector", Color(0.04f, 0.1f, 0.08f, 0.97f));
  DontDestroyOnLoad(panel->gameObject());
  panel->AddText("Title", Translate("adInspector.title"), {0, 220}, {900, 50}, 32);
  panel->AddText("State", Lines(sdk), {0, 20}, {900, 320}, 20, Color(0.85f, 0.95f, 0.9f, 1));
  panel->AddButton("CloseInspectorButton", Translate("adInspector.close"), {0, -220})->onClick.AddListener([] {
    if (AdsSdkSystem* current = AdsSdkSystem::Current()) current->CloseForm();
  });
  return &panel->gameObject();
}

}  // namespace cc
