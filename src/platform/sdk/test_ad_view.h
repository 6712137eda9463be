#pragma once
// The local ad network's test ad on screen: a full-screen panel with the ad's title, its ad
// unit, a countdown to the reward for rewarded ads, and a close button.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class FullScreenAd;
class Text;

class TestAdView : public Component {
 public:
  // Puts the panel up; `rewardAt` is the real time the reward is earned (rewarded ads only).
  static TestAdView* Open(const FullScreenAd& ad, bool testDevice, double rewardAt);

  Ref<Text> status;
  Ref<Button> closeButton;
  bool rewardedFormat = false;
  double rewardAt = 0;
  bool rewardEarned = false;

  void MarkRewardEarned();
  void Update() override { ShowStatus(); }

 private:
  void ShowStatus();
};

}  // namespace cc
