#pragma once
// The rewarded-ad button (on the courier HUD): pressable only while a rewarded ad is ready;
// when the player has watched the ad it announces OnRewarded, to which the courier pay answers
// by doubling the order's pay.

#include "platform/base/event.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event.h"

namespace cc {

class Button;

class AdButton : public Component {
 public:
  // The analytics placement of this ad: the reward doubles an order's pay.
  static constexpr const char* kPlacement = "X2_reward_order";

  // Announced after the player has earned the reward, to the listeners in the order added.
  Event<> OnRewarded;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { RefreshButtonState(); }

  void OnClickShowAd();

  bool isShowingAd() const { return _isShowingAd; }

 private:
  void RefreshButtonState();
  void OnRewardEarned();
  void OnAdEndedWithoutReward();

  Ref<Button> _button;
  bool _isShowingAd = false;
};

}  // namespace cc
