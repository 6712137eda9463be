#pragma once
// A rewarded ad: the player earns the reward by watching it for the ad's watch time.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/full_screen_ad.h"

namespace cc {

class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

  explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}

  // Requests an ad for the unit; the notification carries the ad or the error.
  static void Load(const std::string& adUnitId, LoadCallback onLoaded);
  // Shows the ad; `onUserEarnedReward` is called at most once, when the watch time is over.
  void Show(std::function<void()> onUserEarnedReward);
};

}  // namespace cc
