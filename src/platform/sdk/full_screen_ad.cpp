/*
 * Connects the two ad types to the SDK system, which does the loading and showing. Load turns the
 * SDK's result into either an error or a new shared ad object for the callback; Show passes that
 * same object back to the SDK. Shared ownership matters here, because the SDK is given a share of
 * the ad and the caller may let go of its own.
 */
#include "platform/sdk/full_screen_ad.h"

#include "platform/core/log.h"
#include "platform/sdk/ads_sdk_system.h"
#include "platform/sdk/interstitial_ad.h"
#include "platform/sdk/rewarded_ad.h"

namespace cc {

namespace {
// Ads are handed out by their Load as shared objects; one made any other way cannot be shown.
std::shared_ptr<FullScreenAd> Owned(FullScreenAd& ad) {
  auto owned = ad.weak_from_this().lock();
  if (!owned) Log::Error("[Ads] this ad was not loaded through the SDK and cannot be shown");
  return owned;
}
}  // namespace

// Takes effect in the Loaded state alone: an ad that is showing or already closed keeps its state.
void FullScreenAd::Destroy() {
  if (state_ == State::Loaded) state_ = State::Destroyed;
}

void RewardedAd::Load(const std::string& adUnitId, LoadCallback onLoaded) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (sdk == nullptr) return;
  sdk->Load(AdFormat::Rewarded, adUnitId, [adUnitId, onLoaded = std::move(onLoaded)](std::optional<AdError> error) {
    // With no callback there is nobody to own the ad, so none is created.
    if (!onLoaded) return;
    if (error) {
      onLoaded(nullptr, std::move(error));
    } else {
      onLoaded(std::make_shared<RewardedAd>(adUnitId), std::nullopt);
    }
  });
}

void RewardedAd::Show(std::function<void()> onUserEarnedReward) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (auto self = Owned(*this); sdk != nullptr && self) sdk->Show(self, std::move(onUserEarnedReward));
}

void InterstitialAd::Load(const std::string& adUnitId, LoadCallback onLoaded) {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  if (sdk == nullptr) return;
  sdk->Load(AdFormat::Interstitial, adUnitId, [adUnitId, onLoaded = std::move(onLoaded)](std::optional<AdError> error) {
    if (!onLoaded) return;
    if (error) {
      onLoaded(nullptr, std::move(error));
    } else {
      onLoaded(std::make_shared<InterstitialAd>(adUnitId), std::nullopt);
    }
  });
}

void InterstitialAd::Show() {
  AdsSdkSystem* sdk = AdsSdkSystem::Current();
  // An interstitial earns no reward, so the reward callback is null.
  if (auto self = Owned(*this); sdk != nullptr && self) sdk->Show(self, nullptr);
}

}  // namespace cc
