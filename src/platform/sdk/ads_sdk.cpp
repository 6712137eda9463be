/*
 * Passes each AdsSdk call to the AdsSdkSystem of the current engine run, looked up anew for every
 * call, so no SDK state is held here. With no engine running, requests are dropped without calling
 * their callbacks, and the getters answer false or an empty configuration. OpenAdInspector also
 * decides its own outcome, since it must not cover a form that is already open.
 */
#include "platform/sdk/ads_sdk.h"

#include "platform/sdk/ad_diagnostic_overlay_panel.h"
#include "platform/sdk/ads_sdk_system.h"

namespace cc {

std::string_view ToString(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

void AdsSdk::SetiOSAppPauseOnBackground(bool pause) {
  if (AdsSdkSystem* sdk = AdsSdkSystem::Current()) sdk->pauseOnBackground = pause;
}

bool AdsSdk::iOSAppPauseOnBackground() {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  return sdk != nullptr && sdk->pauseOnBackground;
}

void AdsSdk::SetRequestConfiguration(RequestConfiguration configuration) {
  if (AdsSdkSystem* sdk = AdsSdkSystem::Current()) sdk->requestConfiguration = std::move(configuration);
}

RequestConfiguration AdsSdk::GetRequestConfiguration() {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  return sdk != nullptr ? sdk->requestConfiguration : RequestConfiguration{};
}

void AdsSdk::Initialize(std::function<void(std::optional<InitializationStatus>)> onComplete) {
  if (AdsSdkSystem* sdk = AdsSdkSystem::Current()) sdk->Initialize(std::move(onComplete));
}

bool AdsSdk::IsInitialized() {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  return sdk != nullptr && sdk->initialized();
}

void AdsSdk::OpenAdInspector(std::function<void(std::optional<AdError>)> onComplete) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (sdk == nullptr) return;
  std::optional<AdError> error;
  if (!sdk->initialized()) {
    error = AdError{"the Mobile Ads SDK is not initialised"};
  } else if (sdk->formOpen()) {
    error = AdError{"another form is open"};
  } else {
    sdk->SetForm(OpenAdInspectorPanel(*sdk));
  }
  // Posted on success and failure alike, so the callback does not run inside this call. No error
  // means that the panel was opened; nothing here waits for it to close.
  sdk->Post([onComplete = std::move(onComplete), error] {
    if (onComplete) onComplete(error);
  });
}

}  // namespace cc
