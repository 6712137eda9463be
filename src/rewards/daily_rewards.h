#pragma once
// The daily reward screen: one claim per cooldown on the device's UTC clock, a streak of days
// that wraps after its last day and is lost when the player waits past the deadline, a tile per
// day and a status line that counts down to the next claim, refreshed every second.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/localized_string.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "rewards/reward_class_script.h"
#include "rewards/reward_pref.h"

namespace cc {

class DailyRewards : public Component {
 public:
  static constexpr const char* kLastClaimTimeKey = "lastClaimTimeTicks";
  static constexpr const char* kCurrentStreakKey = "currentStreak";
  // An unreadable stored claim time is kept here before a claim overwrites it.
  static constexpr const char* kUnreadableClaimTimeKey = "lastClaimTimeTicks.corrupt";

  std::int32_t claimCooldown = 24;  // hours
  std::int32_t claimDeadline = 48;  // hours
  std::int32_t maxStreakCount = 7;
  std::vector<RewardClassScript> rewards;
  Ref<Button> claimBtn;
  Ref<Text> statusText;
  Ref<RewardPref> rewardPref;  // the tile copied once per day
  Ref<GameObject> rewardsGrid;
  std::vector<Ref<RewardPref>> rewardTiles;  // day 1 first
  LocalizedString claimReadyLabel;
  LocalizedString cooldownLabel;  // {0}: the countdown
  bool canClaimReward = false;

  DailyRewards() = default;
  DailyRewards(const DailyRewards& other);

  void Start() override;
  void OnEnable() override;

  void ClaimReward();
  void OnStatusTextResolved(const std::string& localizedText);
  // Recomputes whether a claim is allowed and redraws the screen; the refresh loop runs it
  // every second of game time.
  void UpdateRewardsState();

  std::optional<std::chrono::system_clock::time_point> LastClaimTime() const;
  void SetLastClaimTime(std::optional<std::chrono::system_clock::time_point> time);
  std::int32_t CurrentStreak() const;
  void SetCurrentStreak(std::int32_t streak);

 private:
  void CreateDayTiles();
  Routine RewardsStateUpdater();
  void UpdateRewardsUI(std::chrono::system_clock::time_point now);
  void GrantReward(const RewardClassScript& reward);
  void SetAsideUnreadableClaimTime();
  std::int32_t StreakLength() const { return maxStreakCount > 0 ? maxStreakCount : 1; }

  bool started_ = false;
  CoroutineHandle updater_;
};

// "{0:D2}:{1:D2}:{2:D2}" of a span's hours, minutes and seconds components (whole days dropped).
std::string FormatCountdown(std::chrono::system_clock::duration remaining);

}  // namespace cc
