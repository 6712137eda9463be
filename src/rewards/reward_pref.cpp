/*
 * Draws one reward onto its tile, skipping any widget that is not assigned. It overwrites
 * everything it sets, so repeated refreshes are harmless.
 */
#include "rewards/reward_pref.h"

#include "platform/base/text.h"
#include "platform/ui/localization.h"

namespace cc {

void RewardPref::SetRewardData(std::int32_t day, std::int32_t currentStreak, const RewardClassScript& reward) {
  if (Text* label = dayText.get()) label->text = Translate("rewards.day", {std::to_string(day + 1)});
  const bool car = reward.type == RewardType::Car;
  if (Image* icon = rewardIcon.get()) icon->sprite = car ? carSprite : moneySprite;
  if (Text* value = rewardValue.get()) value->text = car ? reward.name : FormatNumber(reward.value, "N0");
  // Both numbers are zero-based: a streak of 2 highlights the tile labelled 3.
  if (Image* tile = background.get()) tile->color = day == currentStreak ? currentStreakColor : defaultColor;
}

}  // namespace cc
