/*
 * Holds one loaded interstitial and takes it through load, show and reload. Each LoadAd call gets
 * a new number, and an answer with an older number is ignored. Update drives reloads through the
 * retry helper, while ShowAd takes the ad out of the controller and reloads once it closes or
 * fails.
 */
#include "platform/sdk/interstitial_ad_controller.h"

#include <utility>

#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/settings.h"
#include "platform/sdk/ads_settings.h"
#include "platform/sdk/consent_information.h"
#include "platform/sdk/interstitial_ad.h"

namespace cc {

std::string InterstitialAdController::UnitId() const {
  return adUnitId.empty() ? Settings::Text(AdsSettings::kInterstitialAdUnitId) : adUnitId;
}

void InterstitialAdController::LoadAd() {
  if (ad_) {
    ad_->Destroy();
    ad_.reset();
  }
  // Counted before the consent check, so a load that is not allowed still cancels one under way:
  // if request 3 is pending and this becomes 4, the answer to 3 is dropped.
  const std::uint64_t request = ++request_;
  if (!retry_.MayRequest()) {
    Log::Info("[Ads] no interstitial ad is requested: the player does not allow ad requests");
    return;
  }
  const Ref<InterstitialAdController> self(this);
  Log::Info("[Ads] loading an interstitial ad");
  InterstitialAd::Load(UnitId(), [self, request](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
    if (!self || self->request_ != request) return;
    if (error || !ad) {
      Log::Error("[Ads] interstitial ad failed to load: " + (error ? error->message : std::string("no ad")));
      // Nothing is requested here; this only starts the wait, and Update makes the new attempt.
      const double wait = self->retry_.Failed(Time::realtimeSinceStartupAsDouble());
      Log::Info(FormatIndexed("[Ads] the interstitial ad is requested again in {0} s", wait));
      return;
    }
    self->retry_.Loaded();
    Log::Info("[Ads] interstitial ad loaded");
    self->ad_ = std::move(ad);
  });
}

// Consent is checked again because it can be withdrawn after the ad was loaded.
bool InterstitialAdController::IsReady() const { return ad_ && ad_->CanShowAd() && ConsentInformation::CanRequestAds(); }

void InterstitialAdController::Update() {
  retry_.Tick(ad_, request_, "interstitial", [this] { LoadAd(); });
}

void InterstitialAdController::ShowAd(std::function<void()> onClosed) {
  if (!IsReady()) {
    Log::Warning("[Ads] the interstitial ad is not ready yet; going on without it");
    if (onClosed) onClosed();
    return;
  }
  onClosed_ = std::move(onClosed);
  // Moved out of the member so that LoadAd or OnDestroy cannot destroy the ad while it is on
  // screen.
  std::shared_ptr<InterstitialAd> ad = std::move(ad_);
  ad_.reset();
  const Ref<InterstitialAdController> self(this);
  ad->OnAdFullScreenContentClosed.Add([self] {
    Log::Info("[Ads] interstitial ad closed");
    if (!self) return;
    // Emptied before the call, so a callback that shows another ad can set a new one without it
    // being lost.
    auto closed = std::exchange(self->onClosed_, nullptr);
    if (closed) closed();
    // Checked a second time because the callback may change the scene and destroy this controller.
    if (self) self->LoadAd();
  });
  ad->OnAdFullScreenContentFailed.Add([self](const AdError& error) {
    Log::Error("[Ads] interstitial ad failed to show: " + error.message);
    if (!self) return;
    self->onClosed_ = nullptr;
    self->LoadAd();
  });
  Log::Info("[Ads] showing the interstitial ad");
  ad->Show();
}

void InterstitialAdController::OnDestroy() {
  if (ad_) ad_->Destroy();
  ad_.reset();
  onClosed_ = nullptr;
}

}  // namespace cc
