#pragma once
// The one ads manager of a run: holds the rewarded and interstitial controllers of the ad SDK,
// survives scene changes and starts loading both ads when the game starts. A second manager
// (its scene loaded again) removes itself.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/sdk/interstitial_ad_controller.h"
#include "platform/sdk/rewarded_ad_controller.h"

namespace cc {

class AdsManager : public Component {
 public:
  // The live manager, or none; set only by the manager itself.
  static AdsManager* Instance();

  Ref<RewardedAdController> rewardedAds;
  Ref<InterstitialAdController> interstitialAd;

  void Awake() override;
  void Start() override;
};

}  // namespace cc
