/*
 * Offers one rewarded ad per press. Every frame the button follows the ad controller's readiness;
 * a press suspends that refresh until one of two callbacks ends the showing. An earned reward is
 * reported to analytics first and then announced to listeners.
 */
#include "rewards/ad_button.h"

#include "analytics/analytics_data_collector.h"
#include "platform/core/log.h"
#include "platform/ui/ui_button.h"
#include "rewards/ads_manager.h"

namespace cc {
namespace {
// Null covers both a missing manager and an unset controller, so callers treat either as "no ad
// ready".
RewardedAdController* Rewarded() {
  AdsManager* manager = AdsManager::Instance();
  return manager != nullptr ? manager->rewardedAds.get() : nullptr;
}
}  // namespace

void AdButton::Awake() {
  _button = GetComponent<Button>();
  if (_button) {
    _button->setInteractable(false);
  } else {
    Log::Warning("AdButton: на объекте '" + gameObject().name() + "' нет кнопки");
  }
}

void AdButton::OnEnable() {
  if (_button) {
    _button->onClick.AddListener(this, &AdButton::OnClickShowAd);
  }
  RefreshButtonState();
}

void AdButton::OnDisable() {
  subscriptions().EndAll();
}

void AdButton::RefreshButtonState() {
  // The flag keeps the per-frame refresh from re-enabling the button while its ad is showing.
  if (_isShowingAd || !_button) return;
  RewardedAdController* rewarded = Rewarded();
  _button->setInteractable(rewarded != nullptr && rewarded->IsReady());
}

void AdButton::OnClickShowAd() {
  RewardedAdController* rewarded = Rewarded();
  if (rewarded == nullptr || !rewarded->IsReady()) return;
  AnalyticsDataCollector::Instance().OnAdRewardStart(kPlacement);
  _isShowingAd = true;
  if (_button) _button->setInteractable(false);
  Log::Info("We TRYNA REWAARD");
  // The callbacks test this reference because the button may be gone by the time the ad ends.
  const Ref<AdButton> self(this);
  rewarded->ShowAd(
      [self] {
        if (self) self->OnRewardEarned();
      },
      [self] {
        if (self) self->OnAdEndedWithoutReward();
      });
}

void AdButton::OnRewardEarned() {
  if (_button) _button->setInteractable(true);
  // Cleared before the announcement, so listeners already see isShowingAd() as false.
  _isShowingAd = false;
  AnalyticsDataCollector::Instance().OnAdRewardComplete(kPlacement);
  OnRewarded.Invoke();
}

// An ad closed before its reward (or one that could not be shown) hands the button back to its
// refresh, so the player can watch the next one.
void AdButton::OnAdEndedWithoutReward() { _isShowingAd = false; }

}  // namespace cc
