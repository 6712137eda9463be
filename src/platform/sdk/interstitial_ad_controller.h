#pragma once
// The interstitial-ad controller of the advertising SDK package: keeps one interstitial loaded
// for the app's interstitial ad unit and shows it in front of a scene change.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/sdk/ad_load_retry.h"

namespace cc {

class InterstitialAd;

class InterstitialAdController : public Component {
 public:
  // Empty: the installation's ads.interstitialAdUnitId.
  std::string adUnitId;

  // Drops any loaded ad and requests a new one.
  void LoadAd();
  bool IsReady() const;
  // If ready: keeps `onClosed` and shows the ad; on close calls it once, forgets it and loads
  // the next ad. If not ready: a warning, and `onClosed` at once. An ad that fails to show is
  // logged and replaced by a new load; `onClosed` is not called.
  void ShowAd(std::function<void()> onClosed);

  // Drops a loaded ad once ad requests are no longer allowed, loads again once they are, and
  // tries a failed load again when its wait is over.
  void Update() override;
  void OnDestroy() override;

  const AdLoadRetry& loadRetry() const { return retry_; }

 private:
  std::string UnitId() const;
  std::shared_ptr<InterstitialAd> ad_;
  std::function<void()> onClosed_;
  std::uint64_t request_ = 0;
  AdLoadRetry retry_;
};

}  // namespace cc
