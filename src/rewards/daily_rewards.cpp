#include "rewards/daily_rewards.h"

#include <algorithm>
#include <limits>

#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "progress/manager.h"
#include "rewards/claim_reward_panel.h"
#include "rewards/claim_time_ticks.h"

namespace cc {
namespace {

// The stored claim time as text. A number stored under the key (not this game's form) reads
// as its digits, so it counts as unreadable and is kept like any other broken text.
std::string StoredClaimText() {
  // Used as the default, so getting it back means no text is stored under the key.
  constexpr const char* kNotText = "\x01";
  std::string text = PlayerPrefs::GetString(DailyRewards::kLastClaimTimeKey, kNotText);
  if (text != kNotText) return text;
  // A missing key becomes "0", which ClaimTimeFromTicks reads as no claim, not as broken text.
  if (!PlayerPrefs::HasKey(DailyRewards::kLastClaimTimeKey)) return "0";
  constexpr int kNoInt = std::numeric_limits<int>::min();
  const int whole = PlayerPrefs::GetInt(DailyRewards::kLastClaimTimeKey, kNoInt);
  // The prefix stops a stored whole number from parsing as ticks: 12 becomes "int:12", which is
  // unreadable and gets set aside.
  if (whole != kNoInt) return "int:" + std::to_string(whole);
  return "float:" + ToInvariantString(PlayerPrefs::GetFloat(DailyRewards::kLastClaimTimeKey));
}

}  // namespace

std::string FormatCountdown(std::chrono::system_clock::duration remaining) {
  using namespace std::chrono;
  // The moment of readiness can pass just before a redraw; clamping keeps minus signs out of the
  // clock text.
  if (remaining < system_clock::duration::zero()) remaining = system_clock::duration::zero();
  const auto total = duration_cast<seconds>(remaining).count();
  // Whole days fall away here: 90061 seconds is 1 day, 1 hour, 1 minute and 1 second, and shows as
  // 01:01:01.
  const auto hoursPart = (total / 3600) % 24;
  const auto minutesPart = (total / 60) % 60;
  const auto secondsPart = total % 60;
  return FormatIndexed("{0:D2}:{1:D2}:{2:D2}", hoursPart, minutesPart, secondsPart);
}

// Copies the configuration only. Tiles, the claim flag, the coroutine handle and the click token
// keep their defaults, because they belong to the source object; the copy gets its own when its
// Start runs.
DailyRewards::DailyRewards(const DailyRewards& other)
    : Component(other),
      claimCooldown(other.claimCooldown),
      claimDeadline(other.claimDeadline),
      maxStreakCount(other.maxStreakCount),
      rewards(other.rewards),
      claimBtn(other.claimBtn),
      statusText(other.statusText),
      rewardPref(other.rewardPref),
      rewardsGrid(other.rewardsGrid),
      claimReadyLabel(other.claimReadyLabel),
      cooldownLabel(other.cooldownLabel) {}

void DailyRewards::Start() {
  CreateDayTiles();
  // The labels live and die with this component. They are listened to before the first
  // refresh so the status line shows from the first frame.
  claimReadyLabel.StringChanged.AddListener(this, &DailyRewards::OnStatusTextResolved);
  cooldownLabel.StringChanged.AddListener(this, &DailyRewards::OnStatusTextResolved);
  started_ = true;
  updater_ = StartCoroutine(RewardsStateUpdater());
  if (Button* button = claimBtn.get()) button->onClick.AddListener(this, &DailyRewards::ClaimReward);
}

void DailyRewards::OnEnable() {
  // The screen's sequences end when it is hidden; showing it again resumes the refresh.
  if (started_) updater_ = StartCoroutine(RewardsStateUpdater());
}

void DailyRewards::CreateDayTiles() {
  rewardTiles.clear();
  RewardPref* original = rewardPref.get();
  if (original == nullptr) {
    Log::Warning("DailyRewards: no day tile template; the screen shows no tiles");
    return;
  }
  Transform* grid = rewardsGrid ? &rewardsGrid->transform() : nullptr;
  // StreakLength is at least 1, so a zero or negative maxStreakCount still gives one tile.
  for (std::int32_t day = 0; day < StreakLength(); ++day) {
    GameObject* copy = Instantiate(original->gameObject(), grid);
    if (copy == nullptr) continue;
    copy->setName("Day" + std::to_string(day + 1));
    copy->SetActive(true);
    rewardTiles.emplace_back(copy->GetComponent<RewardPref>());
  }
}

Routine DailyRewards::RewardsStateUpdater() {
  for (;;) {
    UpdateRewardsState();
    co_await WaitForSeconds(1);
  }
}

std::optional<std::chrono::system_clock::time_point> DailyRewards::LastClaimTime() const {
  const ClaimTimeRead read = ClaimTimeFromTicks(StoredClaimText());
  // No claim and an unreadable claim look the same to callers; SetAsideUnreadableClaimTime is
  // where they are told apart.
  if (read.kind != ClaimTimeRead::Kind::Time) return std::nullopt;
  return read.time;
}

void DailyRewards::SetLastClaimTime(std::optional<std::chrono::system_clock::time_point> time) {
  if (time.has_value()) {
    PlayerPrefs::SetString(kLastClaimTimeKey, ClaimTimeToTicks(*time));
  } else {
    PlayerPrefs::DeleteKey(kLastClaimTimeKey);
  }
}

std::int32_t DailyRewards::CurrentStreak() const { return PlayerPrefs::GetInt(kCurrentStreakKey, 0); }

void DailyRewards::SetCurrentStreak(std::int32_t streak) { PlayerPrefs::SetInt(kCurrentStreakKey, streak); }

// A claim time that does not read as a number counts as no claim: the streak starts again, and
// the text is kept aside so nothing stored is lost unseen.
void DailyRewards::SetAsideUnreadableClaimTime() {
  const std::string stored = StoredClaimText();
  if (ClaimTimeFromTicks(stored).kind != ClaimTimeRead::Kind::Unreadable) return;
  Log::Warning("DailyRewards: the stored last claim time '" + stored + "' is not a whole number of ticks; it counts as no claim and is kept under '" +
               kUnreadableClaimTimeKey + "'");
  // The text is copied before its key is deleted. With the key gone, the next refresh finds no
  // claim and returns early, so one bad value is logged and moved once.
  PlayerPrefs::SetString(kUnreadableClaimTimeKey, stored);
  PlayerPrefs::DeleteKey(kLastClaimTimeKey);
  SetCurrentStreak(0);
  PlayerPrefs::Save();
}

void DailyRewards::UpdateRewardsState() {
  // Must come before LastClaimTime, which would hide an unreadable value as no claim and leave the
  // old streak standing.
  SetAsideUnreadableClaimTime();
  const auto now = DeviceClock::UtcNow();
  canClaimReward = true;
  if (const auto last = LastClaimTime()) {
    // Fractional hours matter at the limits. With 24 and 48, 23.5 hours blocks the claim, 24 to 48
    // inclusive allows it with the streak kept, and 48.1 clears the streak but still allows a
    // claim. A clock set back gives a negative value, which also blocks.
    const double elapsedHours = std::chrono::duration<double, std::ratio<3600>>(now - *last).count();
    if (elapsedHours > claimDeadline) {
      SetLastClaimTime(std::nullopt);
      SetCurrentStreak(0);
    } else if (elapsedHours < claimCooldown) {
      canClaimReward = false;
    }
  }
  UpdateRewardsUI(now);
}

void DailyRewards::UpdateRewardsUI(std::chrono::system_clock::time_point now) {
  if (Button* button = claimBtn.get()) button->setInteractable(canClaimReward);
  if (canClaimReward) {
    claimReadyLabel.RefreshString();
  } else if (const auto last = LastClaimTime()) {
    const auto readyAt = *last + std::chrono::hours(claimCooldown);
    cooldownLabel.arguments = {FormatCountdown(readyAt - now)};
    cooldownLabel.RefreshString();
  }
  const std::int32_t streak = CurrentStreak();
  // Tiles and rewards are sized separately, so only indexes present in both are filled; a tile
  // past the last reward stays as it was copied.
  const std::size_t filled = std::min(rewardTiles.size(), rewards.size());
  for (std::size_t index = 0; index < filled; ++index)
    if (RewardPref* tile = rewardTiles[index].get()) tile->SetRewardData(static_cast<std::int32_t>(index), streak, rewards[index]);
}

void DailyRewards::OnStatusTextResolved(const std::string& localizedText) {
  if (Text* status = statusText.get()) status->text = localizedText;
}

void DailyRewards::GrantReward(const RewardClassScript& reward) {
  Manager* manager = Manager::Instance();
  if (manager == nullptr) {
    Log::Warning("DailyRewards: Manager.Instance is null, cannot grant reward.");
    return;
  }
  switch (reward.type) {
    case RewardType::Car: manager->UnlockCar(reward.value); break;
    case RewardType::Money: manager->AddMoney(reward.value); break;
    default: break;  // no other kind of reward pays out
  }
}

void DailyRewards::ClaimReward() {
  if (!canClaimReward) return;
  if (rewards.empty()) {
    Log::Warning("DailyRewards: rewards list is empty. Assign rewards in the Inspector.");
    return;
  }
  const std::int32_t stored = CurrentStreak();
  const std::int32_t last = static_cast<std::int32_t>(rewards.size()) - 1;
  const RewardClassScript reward = rewards[static_cast<std::size_t>(std::clamp(stored, 0, last))];
  {
    // The credit and the claim reach the disk together: a crash between them must neither pay
    // the same day twice nor record a claim that paid nothing.
    PreferencesTransaction claim;
    GrantReward(reward);
    SetLastClaimTime(DeviceClock::UtcNow());
    // A negative stored streak (an edited store) granted day 1, so the next claim is day 2.
    const std::int64_t days = StreakLength();
    const std::int64_t next = stored >= 0 ? (static_cast<std::int64_t>(stored) + 1) % days : 1 % days;
    SetCurrentStreak(static_cast<std::int32_t>(next));
    PlayerPrefs::Save();
    if (!claim.Commit()) Log::Error("DailyRewards: the claim could not be written");
  }
  if (ClaimRewardPanel* panel = ClaimRewardPanel::Instance()) panel->Show(reward);
  UpdateRewardsState();
}

}  // namespace cc
