#pragma once
// The rewarded-ad controller of the advertising SDK package: keeps one rewarded ad loaded for
// the app's rewarded ad unit and shows it. Showing starts loading the next ad; the reward,
// the close and a failure to show each load again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/sdk/ad_load_retry.h"

namespace cc {

class RewardedAd;

class RewardedAdController : public Component {
 public:
  // Empty: the installation's ads.rewardedAdUnitId.
  std::string adUnitId;

  // Drops any loaded ad and requests a new one.
  void LoadAd();
  // A rewarded ad is loaded and the SDK can show it.
  bool IsReady() const;
  // If ready: shows the ad; `onUserEarnedReward` is called once when the player earns the
  // reward, `onEndedWithoutReward` when the ad closes before that or cannot be shown. If not
  // ready: an error in the log, and neither is called.
  void ShowAd(std::function<void()> onUserEarnedReward, std::function<void()> onEndedWithoutReward = {});

  // Drops a loaded ad once ad requests are no longer allowed, loads again once they are, and
  // tries a failed load again when its wait is over.
  void Update() override;
  void OnDestroy() override;

  const AdLoadRetry& loadRetry() const { return retry_; }

 private:
  std::string UnitId() const;
  std::shared_ptr<RewardedAd> ad_;
  std::uint64_t request_ = 0;  // answers to older requests are dropped
  AdLoadRetry retry_;
};

}  // namespace cc
