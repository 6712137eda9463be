/*
 * Builds a full-screen panel showing the ad system's state as text. Lines reads that state once
 * into a single string, so an open panel does not follow later changes. OpenAdInspectorPanel
 * returns the panel without registering it as the system's form; that is left to the caller, and
 * the close button acts through CloseForm.
 */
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
  std::string text = Translate("adInspector.sdk", {Translate(sdk.initialized() ? "adInspector.initialised" : "adInspector.notInitialised")}) + "\n";
  // The status is empty until initialisation has produced one, and the adapter lines are then left
  // out.
  if (const auto& status = sdk.initializationStatus())
    for (const auto& [name, adapter] : status->getAdapterStatusMap())
      text += Translate("adInspector.adapter", {name, std::string(ToString(adapter.InitializationState))}) + "\n";
  text += Translate("adInspector.rewardedUnit", {sdk.settings().rewardedAdUnitId}) + "\n";
  text += Translate("adInspector.interstitialUnit", {sdk.settings().interstitialAdUnitId}) + "\n";
  std::string devices;
  for (const std::string& id : sdk.requestConfiguration.TestDeviceIds) devices += (devices.empty() ? "" : ", ") + id;
  text += Translate("adInspector.testDevices", {devices.empty() ? Translate("adInspector.none") : devices}) + "\n";
  // No line break or space is added between these two texts, so they share one line.
  text += Translate("adInspector.consent", {std::string(ToString(ConsentInformation::GetConsentStatus()))}) +
          Translate(ConsentInformation::CanRequestAds() ? "adInspector.mayRequest" : "adInspector.noRequests") + "\n";
  text += Translate("adInspector.showing", {sdk.showingAd() ? sdk.showingAd()->adUnitId() : Translate("adInspector.none")});
  return text;
}

}  // namespace

GameObject* OpenAdInspectorPanel(AdsSdkSystem& sdk) {
  FullScreenPanel* panel = FullScreenPanel::Create("AdInspector", Color(0.04f, 0.1f, 0.08f, 0.97f));
  DontDestroyOnLoad(panel->gameObject());
  panel->AddText("Title", Translate("adInspector.title"), {0, 220}, {900, 50}, 32);
  panel->AddText("State", Lines(sdk), {0, 20}, {900, 320}, 20, Color(0.85f, 0.95f, 0.9f, 1));
  // The listener looks up the current system at click time instead of capturing `sdk`, so it holds
  // no reference that could outlive it.
  panel->AddButton("CloseInspectorButton", Translate("adInspector.close"), {0, -220})->onClick.AddListener([] {
    if (AdsSdkSystem* current = AdsSdkSystem::Current()) current->CloseForm();
  });
  return &panel->gameObject();
}

}  // namespace cc
