#pragma once
// One day tile of the daily reward screen: its day label, what it gives and its highlight.

#include <cstdint>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rewards/reward_class_script.h"

namespace cc {

class RewardPref : public Component {
 public:
  Ref<Image> background;
  Color defaultColor{0.85f, 0.85f, 0.85f, 1};
  Color currentStreakColor{1.0f, 0.8f, 0.2f, 1};
  Ref<Text> dayText;
  Ref<Text> rewardValue;
  Ref<Image> rewardIcon;
  SpritePtr moneySprite;
  SpritePtr carSprite;

  // `day` is zero-based; the tile of the day the next claim grants is highlighted.
  void SetRewardData(std::int32_t day, std::int32_t currentStreak, const RewardClassScript& reward);
};

}  // namespace cc
