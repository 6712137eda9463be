// Daily rewards: the claim cooldown and streak on the UTC clock, the day tiles, the status line
// and the claim pop-up.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/base/text.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "rewards/claim_reward_panel.h"
#include "rewards/claim_time_ticks.h"
#include "rewards/daily_rewards.h"

namespace cc {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// Drives the daily rewards screen through a scene put together by hand, and checks what it stores
// in the preferences, pays into the manager's data and shows to the player. Build wires the
// objects and runs one frame; after that At moves the harness clock and recomputes the state in
// the same call, so tests can jump hours without stepping frames. A claim goes through the button
// or ClaimReward, and its effects are read back through Money, Stored and Tile. Preferences that a
// test seeds must be written before Build, because the first frame already acts on them. Two tests
// outside the fixture cover the tick and countdown conversions alone.
class DailyRewardsTest : public ::testing::Test {
 protected:
  // Tile values are written with digit grouping, so the locale is pinned: 7000 has to read
  // "7,000".
  DailyRewardsTest() { SetNumberLocale("en_US"); }

  // Builds the screen (and a progress manager unless told otherwise) and runs its first frame.
  void Build(std::vector<RewardClassScript> rewards, bool withManager = true, int days = 7) {
    // Without a manager the pointer stays null, and such a test must not call Money().
    if (withManager) manager = GameObject::Create("Manager")->AddComponent<Manager>();
    GameObject* screen = GameObject::Create("DailyRewards");
    daily = screen->AddComponent<DailyRewards>();
    daily->rewards = std::move(rewards);
    daily->maxStreakCount = days;
    daily->claimBtn = GameObject::Create("ClaimButton")->AddComponent<Button>();
    daily->statusText = GameObject::Create("Status")->AddComponent<Text>();
    daily->claimReadyLabel = LocalizedString("Rewards", "rewards.ready");
    daily->cooldownLabel = LocalizedString("Rewards", "rewards.cooldown");
    GameObject* grid = GameObject::Create("Grid");
    daily->rewardsGrid = grid;

    // The prototype that the grid's tiles are made from. Its references have to be complete before
    // the first frame.
    GameObject* tileObject = GameObject::Create("Tile");
    auto* tile = tileObject->AddComponent<RewardPref>();
    GameObject* background = GameObject::Create("Background");
    background->transform().SetParent(&tileObject->transform());
    tile->background = background->AddComponent<Image>();
    for (const char* name : {"DayText", "RewardValue"}) {
      GameObject* child = GameObject::Create(name);
      child->transform().SetParent(&tileObject->transform());
      child->AddComponent<Text>();
    }
    tile->dayText = tileObject->transform().Find("DayText")->gameObject().GetComponent<Text>();
    tile->rewardValue = tileObject->transform().Find("RewardValue")->gameObject().GetComponent<Text>();
    tile->rewardIcon = tileObject->AddComponent<Image>();
    tile->moneySprite = Sprite::Create("money");
    tile->carSprite = Sprite::Create("car");
    // The prototype itself stays switched off, while the tiles made from it are expected to be
    // active.
    tileObject->SetActive(false);
    daily->rewardPref = tile;

    GameObject* panelObject = GameObject::Create("ClaimPanel");
    panel = panelObject->AddComponent<ClaimRewardPanel>();
    panel->canvasGroup = panelObject->AddComponent<CanvasGroup>();
    panel->iconImage = GameObject::Create("Icon")->AddComponent<Image>();
    panel->amountText = GameObject::Create("Amount")->AddComponent<Text>();
    panel->MoneySprite = Sprite::Create("money");
    panel->CarSprite = Sprite::Create("car");
    // The tiles exist only after this frame, so nothing may be wired below it.
    harness.Step();
  }

  // Recomputes directly instead of waiting for the screen's own refresh, which runs on game time
  // and would need about a second of frames.
  void At(system_clock::time_point when) {
    harness.SetUtcNow(when);
    daily->UpdateRewardsState();
  }
  std::int64_t Money() const { return manager->myData->moneyFinance; }
  // Falls back to "0", which ClaimTimeFromTicks reads as no claim.
  std::string Stored() const { return PlayerPrefs::GetString(DailyRewards::kLastClaimTimeKey, "0"); }
  const RewardPref& Tile(int index) const { return *daily->rewardTiles.at(static_cast<std::size_t>(index)); }

  // Day n pays n * 1000, so the amount credited tells which day was granted.
  static std::vector<RewardClassScript> Week() {
    std::vector<RewardClassScript> week;
    for (int day = 1; day <= 7; ++day) week.push_back({RewardType::Money, day * 1000, ""});
    return week;
  }

  // The engine behind the harness holds the objects; the pointers below only refer to them and are
  // never deleted here.
  EngineHarness harness;
  Manager* manager = nullptr;
  DailyRewards* daily = nullptr;
  ClaimRewardPanel* panel = nullptr;
  const system_clock::time_point t0 = EngineHarness::Utc(2026, 3, 10, 12, 0, 0);
};

TEST(ClaimTimeTicks, WritesDotNetTicksAndReadsOnlyWholeNumbersInRange) {
  // Ticks are 100 ns steps counted from 1 January of year 1. The Unix epoch lies 719,162 days
  // later, and at 864,000,000,000 ticks a day that gives this number.
  EXPECT_EQ(ClaimTimeToTicks(system_clock::time_point{}), "621355968000000000");
  // The 123 ms make sure that fractions of a second survive the round trip.
  const auto when = EngineHarness::Utc(2026, 1, 1) + 123ms;
  const ClaimTimeRead back = ClaimTimeFromTicks(ClaimTimeToTicks(when));
  EXPECT_EQ(back.kind, ClaimTimeRead::Kind::Time);
  EXPECT_EQ(back.time, when);
  EXPECT_EQ(ClaimTimeFromTicks("0").kind, ClaimTimeRead::Kind::None);
  EXPECT_EQ(ClaimTimeFromTicks("").kind, ClaimTimeRead::Kind::None);
  // Letters, trailing text, a leading space, a sign, an exponent, a number too big for 64 bits,
  // and "1", which is a whole number but lies outside the accepted range.
  for (const char* bad : {"abc", "12x", " 639000000000000000", "-5", "1e18", "99999999999999999999", "1"})
    EXPECT_EQ(ClaimTimeFromTicks(bad).kind, ClaimTimeRead::Kind::Unreadable) << bad;
}

TEST(FormatCountdown, ShowsHoursMinutesSecondsAndDropsWholeDays) {
  EXPECT_EQ(FormatCountdown(1s), "00:00:01");
  EXPECT_EQ(FormatCountdown(24h - 1s), "23:59:59");
  // The half second is cut off; rounding up would show a full day.
  EXPECT_EQ(FormatCountdown(24h - 500ms), "23:59:59");
  // 30 h 5 min is one day and 06:05:00, and the day is not shown.
  EXPECT_EQ(FormatCountdown(30h + 5min), "06:05:00");
  EXPECT_EQ(FormatCountdown(-3s), "00:00:00") << "never a negative countdown";
}

TEST_F(DailyRewardsTest, FirstClaimGrantsDayOneStartsTheCooldownAndShowsThePopUp) {
  Build(Week());
  ASSERT_EQ(daily->rewardTiles.size(), 7u);
  EXPECT_TRUE(daily->canClaimReward);
  EXPECT_TRUE(daily->claimBtn->interactable());
  EXPECT_EQ(daily->statusText->text, "Награда готова!");
  EXPECT_EQ(Tile(0).dayText->text, "Day 1");
  EXPECT_EQ(Tile(6).rewardValue->text, "7,000");
  // The highlighted tile is the one whose index equals the streak, that is, the day to be claimed
  // next: tile 0 now, tile 1 after the first claim.
  EXPECT_EQ(Tile(0).background->color, Tile(0).currentStreakColor);
  EXPECT_EQ(Tile(1).background->color, Tile(1).defaultColor);
  EXPECT_EQ(Tile(0).gameObject().transform().parent(), &daily->rewardsGrid->transform());
  EXPECT_TRUE(Tile(0).gameObject().activeSelf());

  const std::int64_t before = Money();
  // The clock is set before the click because the claim stores the current time, compared with t0
  // below.
  harness.SetUtcNow(t0);
  daily->claimBtn->Click();
  EXPECT_EQ(Money(), before + 1000);
  EXPECT_EQ(daily->CurrentStreak(), 1);
  EXPECT_EQ(Stored(), ClaimTimeToTicks(t0));
  EXPECT_FALSE(daily->canClaimReward);
  EXPECT_FALSE(daily->claimBtn->interactable());
  EXPECT_EQ(Tile(1).background->color, Tile(1).currentStreakColor);
  EXPECT_EQ(panel->amountText->text, "1000") << "the pop-up shows the plain number";
  EXPECT_EQ(panel->iconImage->sprite, panel->MoneySprite);

  daily->claimBtn->Click();  // not pressable now: nothing happens
  // The direct call skips the button, so ClaimReward has to refuse by itself while the cooldown
  // runs.
  daily->ClaimReward();
  EXPECT_EQ(Money(), before + 1000);
  At(t0 + 1s);
  EXPECT_EQ(daily->statusText->text, "Следующая награда через 23:59:59");
}

TEST_F(DailyRewardsTest, CooldownEndsAtExactly24HoursAndTheStreakIsLostJustPast48) {
  Build(Week());
  harness.SetUtcNow(t0);
  daily->ClaimReward();
  At(t0 + 24h - 1s);
  EXPECT_FALSE(daily->canClaimReward);
  EXPECT_EQ(daily->statusText->text, "Следующая награда через 00:00:01");
  // The cooldown's end is inclusive: at 24 hours sharp the claim is open, one second earlier it is
  // not.
  At(t0 + 24h);
  EXPECT_TRUE(daily->canClaimReward);
  EXPECT_EQ(daily->statusText->text, "Награда готова!");
  At(t0 + 48h);
  EXPECT_TRUE(daily->canClaimReward);
  EXPECT_EQ(daily->CurrentStreak(), 1) << "48 hours keep the streak";
  EXPECT_TRUE(PlayerPrefs::HasKey(DailyRewards::kLastClaimTimeKey));

  // One second past 48 hours the refresh alone resets the streak and deletes the stored time,
  // without any claim being made.
  At(t0 + 48h + 1s);
  EXPECT_EQ(daily->CurrentStreak(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(DailyRewards::kLastClaimTimeKey));
  EXPECT_EQ(Tile(0).background->color, Tile(0).currentStreakColor);
  const std::int64_t before = Money();
  daily->ClaimReward();
  EXPECT_EQ(Money(), before + 1000) << "after a lost streak the claim is day 1 again";
}

TEST_F(DailyRewardsTest, ClaimingTheLastDayWrapsToDayOneAndShortListsRepeatTheirLastReward) {
  // Five rewards against a streak of seven days, so the list runs out before the streak does.
  auto five = Week();
  five.resize(5);
  Build(five);
  const std::int64_t start = Money();
  std::int64_t expected = start;
  for (int day = 0; day < 7; ++day) {
    // Steps of exactly 24 hours are late enough for the next claim and early enough to keep the
    // streak.
    At(t0 + std::chrono::hours(24 * day));
    ASSERT_TRUE(daily->canClaimReward) << day;
    daily->ClaimReward();
    // Adds 1000 to 5000 for the first five days and 5000 for each of the last two, 25,000 in all.
    expected += (day < 5 ? day + 1 : 5) * 1000;
  }
  EXPECT_EQ(Money(), expected) << "days 6 and 7 grant the reward of day 5";
  // The seventh claim brings the streak to the configured seven days, and it starts over at 0.
  EXPECT_EQ(daily->CurrentStreak(), 0);
  EXPECT_EQ(Tile(0).background->color, Tile(0).currentStreakColor);
  EXPECT_EQ(Tile(5).dayText->text, "") << "tiles beyond the reward list stay unfilled";
}

TEST_F(DailyRewardsTest, EmptyListWarnsAndRecordsNothing) {
  Build({});
  // The empty list is refused before anything is stored, so the player's claim is not used up.
  daily->ClaimReward();
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "DailyRewards: rewards list is empty. Assign rewards in the Inspector."));
  EXPECT_FALSE(PlayerPrefs::HasKey(DailyRewards::kLastClaimTimeKey));
  EXPECT_EQ(daily->CurrentStreak(), 0);
}

TEST_F(DailyRewardsTest, WithoutAManagerTheClaimIsRecordedAndTheRewardLost) {
  Build(Week(), /*withManager=*/false);
  harness.SetUtcNow(t0);
  daily->ClaimReward();
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "DailyRewards: Manager.Instance is null, cannot grant reward."));
  // The streak, the claim time and the pop-up go on as usual although nothing could be credited.
  EXPECT_EQ(daily->CurrentStreak(), 1);
  EXPECT_EQ(Stored(), ClaimTimeToTicks(t0));
  EXPECT_FALSE(daily->canClaimReward);
  EXPECT_EQ(panel->amountText->text, "1000");
}

TEST_F(DailyRewardsTest, CarRewardsUnlockOnceOtherKindsGrantNothingAndTheClaimCountsAnyway) {
  // The same car twice, to reach the case where it is already open, then a value cast to
  // RewardType that is neither money nor a car.
  Build({{RewardType::Car, 3, "Nexia"}, {RewardType::Car, 3, "Nexia"}, {static_cast<RewardType>(7), 500, ""}});
  EXPECT_EQ(Tile(0).rewardValue->text, "Nexia");
  EXPECT_EQ(Tile(0).rewardIcon->sprite, Tile(0).carSprite);
  ASSERT_FALSE((*manager->myData->availableCars)[3]);
  daily->ClaimReward();
  EXPECT_TRUE((*manager->myData->availableCars)[3]);
  EXPECT_EQ(panel->amountText->text, "3") << "a car shows its index in the pop-up";
  EXPECT_EQ(panel->iconImage->sprite, panel->CarSprite);

  At(harness.engine().utcNow() + 24h);
  // Clears the log so that the message below can only come from the second claim.
  harness.ClearLogs();
  daily->ClaimReward();
  EXPECT_TRUE(harness.HasLog("Машина с индексом 3 уже открыта."));
  EXPECT_EQ(daily->CurrentStreak(), 2);

  const std::int64_t before = Money();
  At(harness.engine().utcNow() + 24h);
  daily->ClaimReward();
  EXPECT_EQ(Money(), before);
  EXPECT_EQ(daily->CurrentStreak(), 3);
}

// The disk fails after `landed` writes of the claim; the next start sees the disk: the reward
// credited and the claim recorded (so it cannot be claimed again), or neither.
TEST_F(DailyRewardsTest, AClaimCutByTheDiskLeavesTheRewardAndTheClaimTogetherOrNeither) {
  Build({{RewardType::Money, 1000, ""}, {RewardType::Car, 3, "Nexia"}});
  PreferencesStore& store = *PlayerPrefs::Bound();
  // Puts the starting state on disk, so that reloading after the first cut brings back the money
  // noted below.
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::int64_t money = Money();
  for (int day = 0; day < 2; ++day) {
    // With 0 writes landed the claim is lost and the same day stays open; the second pass then
    // claims it with one write. That one write has to carry both the reward and the claim.
    for (int landed = 0; landed <= 1; ++landed) {
      SCOPED_TRACE("day " + std::to_string(day + 1) + ", writes landed: " + std::to_string(landed));
      At(t0 + std::chrono::hours(24 * day));
      ASSERT_TRUE(daily->canClaimReward);
      store.FailWritesAfterForTest(landed);
      daily->ClaimReward();
      store.FailWritesAfterForTest(-1);
      // Drops what the store holds only in memory, so the checks see what a restart would read.
      store.AbandonForTest();
      manager->LoadData();
      // Day 1 pays money and day 2 opens car 3, so each day is checked by its own kind of reward.
      const bool rewarded = day == 0 ? Money() == money + 1000 : (*manager->myData->availableCars)[3];
      const bool claimed = daily->CurrentStreak() == day + 1;
      EXPECT_EQ(rewarded, claimed);
      EXPECT_EQ(claimed, landed == 1);
      daily->UpdateRewardsState();
    }
  }
}

TEST_F(DailyRewardsTest, ClockSetBackKeepsTheClaimClosedUntilLastClaimPlusCooldown) {
  Build(Week());
  harness.SetUtcNow(t0);
  daily->ClaimReward();
  At(t0 - 30h);
  EXPECT_FALSE(daily->canClaimReward);
  EXPECT_EQ(daily->CurrentStreak(), 1);
  // The last claim now lies 30 hours ahead, so 30 + 24 = 54 hours remain. The countdown drops the
  // two whole days and shows 6 hours.
  EXPECT_EQ(daily->statusText->text, "Следующая награда через 06:00:00");
  At(t0 + 24h);
  EXPECT_TRUE(daily->canClaimReward);
}

TEST_F(DailyRewardsTest, UnreadableStoredClaimTimeCountsAsNoClaimAndIsKeptAside) {
  PlayerPrefs::SetString(DailyRewards::kLastClaimTimeKey, "yesterday");
  // The streak of 4 is dropped along with the time, since without a readable claim time it counts
  // as no claim.
  PlayerPrefs::SetInt(DailyRewards::kCurrentStreakKey, 4);
  Build(Week());
  EXPECT_TRUE(daily->canClaimReward);
  EXPECT_EQ(daily->CurrentStreak(), 0);
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewards::kUnreadableClaimTimeKey), "yesterday");
  EXPECT_FALSE(PlayerPrefs::HasKey(DailyRewards::kLastClaimTimeKey));
  const std::int64_t before = Money();
  daily->ClaimReward();
  EXPECT_EQ(Money(), before + 1000);
}

TEST_F(DailyRewardsTest, ANumberStoredUnderTheClaimKeyIsKeptAsideToo) {
  PlayerPrefs::SetInt(DailyRewards::kLastClaimTimeKey, 1234);
  Build(Week());
  EXPECT_TRUE(daily->canClaimReward);
  // The value has the wrong type, not just the wrong text; the copy kept aside names the type in
  // front of the number.
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewards::kUnreadableClaimTimeKey), "int:1234");
  daily->ClaimReward();
  EXPECT_EQ(daily->CurrentStreak(), 1);
}

TEST_F(DailyRewardsTest, RefreshRunsEverySecondOfGameTimeAndResumesWhenTheScreenIsShownAgain) {
  Build(Week());
  harness.SetUtcNow(t0);
  daily->ClaimReward();
  harness.SetUtcNow(t0 + 24h);  // the next refresh opens the claim
  harness.SetTimeScale(0);
  // The clock is already past the cooldown, so only the missing refresh keeps the claim closed
  // during these 120 frames.
  harness.StepFrames(120);
  EXPECT_FALSE(daily->canClaimReward) << "game time stands still";
  harness.SetTimeScale(1);
  // 61 frames of 1/60 s are just over one second, enough for one refresh.
  harness.StepFrames(61);
  EXPECT_TRUE(daily->canClaimReward);

  daily->ClaimReward();
  // The periodic refresh has to start again after the screen was switched off and on, or the claim
  // would stay closed.
  daily->gameObject().SetActive(false);
  harness.Step();
  daily->gameObject().SetActive(true);
  harness.SetUtcNow(harness.engine().utcNow() + 24h);
  harness.StepFrames(61);
  EXPECT_TRUE(daily->canClaimReward);
}

TEST_F(DailyRewardsTest, PopUpFadesInOverItsDurationAndHidesOnClose) {
  Build(Week());
  EXPECT_EQ(panel->canvasGroup->alpha(), 0) << "hidden at start";
  EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
  daily->ClaimReward();
  EXPECT_TRUE(panel->canvasGroup->blocksRaycasts);
  // One frame of 1/60 s in a fade of 0.25 s gives an alpha of about 0.067.
  EXPECT_NEAR(panel->canvasGroup->alpha(), (1.0f / 60) / 0.25f, 1e-4) << "the first step is in the claim's frame";
  harness.StepFrames(7);
  EXPECT_GT(panel->canvasGroup->alpha(), 0.4f);
  EXPECT_LT(panel->canvasGroup->alpha(), 1.0f);
  // With the claim's own step that makes 18 frames, 0.3 s, which is past the fade's 0.25 s.
  harness.StepFrames(10);
  EXPECT_EQ(panel->canvasGroup->alpha(), 1);
  EXPECT_FALSE(panel->fading());

  panel->Hide(false);
  // Touches pass through as soon as hiding begins, not when the fade is over.
  EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
  harness.StepFrames(20);
  EXPECT_EQ(panel->canvasGroup->alpha(), 0);
  // Starts a new fade and lets it run one step, so that the instant hide has something to
  // interrupt.
  panel->Show({});
  harness.Step();
  panel->Hide(true);
  EXPECT_EQ(panel->canvasGroup->alpha(), 0);
  harness.StepFrames(20);
  EXPECT_EQ(panel->canvasGroup->alpha(), 0) << "an instant hide stops the running fade";
}

TEST_F(DailyRewardsTest, ZeroDaysConfiguredStillWrapsWithoutDividingByZero) {
  Build(Week(), true, 0);
  // Zero days are treated as one: there is a single tile, and the first claim already wraps the
  // streak to 0.
  EXPECT_EQ(daily->rewardTiles.size(), 1u);
  daily->ClaimReward();
  EXPECT_EQ(daily->CurrentStreak(), 0);
}

}  // namespace
}  // namespace cc
