/*
 * Holds one loaded rewarded ad and reports to the caller whether showing it earned the reward.
 * Loads are numbered so that only the answer to the latest one counts. Unlike the interstitial
 * controller, it keeps the caller's callbacks in the ad's own listeners, so they still run if the
 * controller goes away while the ad is showing; only the reload is skipped then.
 */
#include "platform/sdk/rewarded_ad_controller.h"

#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/settings.h"
#include "platform/sdk/ads_settings.h"
#include "platform/sdk/consent_information.h"
#include "platform/sdk/rewarded_ad.h"

namespace cc {

std::string RewardedAdController::UnitId() const {
  return adUnitId.empty() ? Settings::Text(AdsSettings::kRewardedAdUnitId) : adUnitId;
}

void RewardedAdController::LoadAd() {
  if (ad_) {
    ad_->Destroy();
    ad_.reset();
  }
  // Showing, reward and close each call LoadAd, so one ad can use up numbers 5, 6 and 7; answers
  // to 5 and 6 that arrive after 7 was issued are dropped.
  const std::uint64_t request = ++request_;
  if (!retry_.MayRequest()) {
    Log::Info("[Ads] no rewarded ad is requested: the player does not allow ad requests");
    return;
  }
  const Ref<RewardedAdController> self(this);
  Log::Info("[Ads] loading a rewarded ad");
  RewardedAd::Load(UnitId(), [self, request](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    if (!self || self->request_ != request) return;
    if (error || !ad) {
      Log::Error("[Ads] rewarded ad failed to load: " + (error ? error->message : std::string("no ad")));
      const double wait = self->retry_.Failed(Time::realtimeSinceStartupAsDouble());
      Log::Info(FormatIndexed("[Ads] the rewarded ad is requested again in {0} s", wait));
      return;
    }
    self->retry_.Loaded();
    Log::Info("[Ads] rewarded ad loaded");
    self->ad_ = std::move(ad);
  });
}

// Consent can change after loading, so a loaded ad alone is not enough.
bool RewardedAdController::IsReady() const { return ad_ && ad_->CanShowAd() && ConsentInformation::CanRequestAds(); }

void RewardedAdController::Update() {
  retry_.Tick(ad_, request_, "rewarded", [this] { LoadAd(); });
}

void RewardedAdController::ShowAd(std::function<void()> onUserEarnedReward, std::function<void()> onEndedWithoutReward) {
  if (!IsReady()) {
    Log::Error("[Ads] the rewarded ad is not ready yet");
    return;
  }
  // The member must be empty before the LoadAd call at the end of this method, which would
  // otherwise destroy the ad being shown.
  std::shared_ptr<RewardedAd> ad = std::move(ad_);
  ad_.reset();
  const Ref<RewardedAdController> self(this);
  // Shared because the reward and close listeners both use it after this method has returned.
  auto earned = std::make_shared<bool>(false);
  ad->OnAdFullScreenContentClosed.Add([self, earned, onEndedWithoutReward] {
    Log::Info("[Ads] rewarded ad closed");
    // Decides between the two outcomes: a close after the reward stays silent, a close before it
    // tells the caller that nothing was earned.
    if (!*earned && onEndedWithoutReward) onEndedWithoutReward();
    if (self) self->LoadAd();
  });
  ad->OnAdFullScreenContentFailed.Add([self, onEndedWithoutReward](const AdError& error) {
    Log::Error("[Ads] rewarded ad failed to show: " + error.message);
    if (onEndedWithoutReward) onEndedWithoutReward();
    // The controller is tested after the caller's callback, which may have destroyed it.
    if (self) self->LoadAd();
  });
  Log::Info("[Ads] showing the rewarded ad");
  ad->Show([self, earned, onUserEarnedReward = std::move(onUserEarnedReward)] {
    *earned = true;
    Log::Info("[Ads] rewarded ad paid out its reward");
    if (onUserEarnedReward) onUserEarnedReward();
    if (self) self->LoadAd();
  });
  LoadAd();  // the next ad loads while this one shows
}

// Affects only an ad that is waiting. One already on screen was moved out by ShowAd and still
// reports to its caller.
void RewardedAdController::OnDestroy() {
  if (ad_) ad_->Destroy();
  ad_.reset();
}

}  // namespace cc
