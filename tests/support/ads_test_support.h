#pragma once
// Small helpers for tests of the ad SDK and the game's ad components: an engine run with chosen
// `ads.*` settings, and the buttons of the SDK's panels.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/sdk/consent_information.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_button.h"

namespace cc::test {

inline EngineOptions AdsOptions(std::vector<std::pair<std::string, std::string>> settings = {}) {
  EngineOptions options = EngineHarness::DefaultOptions();
  options.settingOverrides = std::move(settings);
  return options;
}

// The button on the active object of that name, or none.
inline Button* FindButton(const std::string& objectName) {
  GameObject* object = GameObject::Find(objectName);
  return object != nullptr ? object->GetComponent<Button>() : nullptr;
}

// Presses the button of that name; false when there is none to press.
[[nodiscard]] inline bool Press(const std::string& objectName) {
  Button* button = FindButton(objectName);
  if (button == nullptr || !button->IsInteractable()) return false;
  button->Click();
  return true;
}

// The player has allowed ad requests (the game starts the SDK only then).
inline void AllowAdRequests() { ConsentInformation::Store(ConsentChoice::Granted); }

// Initialises the SDK, as the game does once the player allows ads, and steps frames until it
// is done (the initialisation delay of the settings).
[[nodiscard]] inline bool InitializeSdk(EngineHarness& harness, double maxSeconds = 5) {
  AllowAdRequests();
  AdsSdk::Initialize(nullptr);
  for (double waited = 0; waited < maxSeconds && !AdsSdk::IsInitialized(); waited += EngineHarness::kFrame)
    harness.Step();
  return AdsSdk::IsInitialized();
}

inline bool AdOnScreen() { return GameObject::Find("CloseAdButton") != nullptr; }

}  // namespace cc::test
