#include "scenes/main_menu/daily_rewards_screen.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "rewards/claim_reward_panel.h"
#include "rewards/daily_rewards.h"
#include "scenes/main_menu/menu_screen.h"
#include "scenes/common/scene_building.h"
#include "platform/ui/tile_row_layout.h"

namespace cc {
namespace {

constexpr Color kTileColour{0.86f, 0.88f, 0.92f, 1};
constexpr Color kNextDayColour{1.0f, 0.78f, 0.25f, 1};
constexpr Vector2 kTileSize{150, 120};

// The week: money that grows day by day, and the catalogue's Matiz (1) and Spark (2).
std::vector<RewardClassScript> Week() {
  return {{RewardType::Money, 100'000, ""}, {RewardType::Money, 200'000, ""}, {RewardType::Money, 300'000, ""},
          {RewardType::Car, 1, "Matiz"},       {RewardType::Money, 500'000, ""}, {RewardType::Money, 750'000, ""},
          {RewardType::Car, 2, "Spark"}};
}

Text* PlacedText(GameObject& parent, std::string name, Vector2 at, int fontSize) {
  Text* text = AddText(parent, std::move(name), "", fontSize);
  text->alignment = TextAnchor::MiddleCenter;
  Place(text->gameObject(), at, {kTileSize.x - 10, 28});
  return text;
}

RewardPref* AddDayTileTemplate(GameObject& screen) {
  GameObject* tile = Child(screen, "DayTile");
  Place(*tile, {0, 0}, kTileSize);
  auto* pref = tile->AddComponent<RewardPref>();
  pref->background = tile->AddComponent<Image>();
  pref->defaultColor = kTileColour;
  pref->currentStreakColor = kNextDayColour;
  pref->dayText = PlacedText(*tile, "DayText", {0, 35}, 22);
  pref->rewardValue = PlacedText(*tile, "RewardValue", {0, 0}, 20);
  GameObject* icon = Child(*tile, "RewardIcon");
  Place(*icon, {0, -38}, {60, 10});
  pref->rewardIcon = icon->AddComponent<Image>();
  pref->rewardIcon->color = {0.25f, 0.6f, 0.3f, 1};
  pref->moneySprite = Sprite::Create("money");
  pref->carSprite = Sprite::Create("car");
  tile->SetActive(false);
  return pref;
}

ClaimRewardPanel* AddClaimPanel(GameObject& screen) {
  GameObject* panelObject = Child(screen, "ClaimRewardPanel");
  auto* panel = panelObject->AddComponent<ClaimRewardPanel>();
  panel->canvasGroup = panelObject->AddComponent<CanvasGroup>();
  AddLocalizedText(*panelObject, "ReceivedText", "rewards.received", 26);
  GameObject* icon = Child(*panelObject, "Icon");
  panel->iconImage = icon->AddComponent<Image>();
  panel->iconImage->color = {0.25f, 0.6f, 0.3f, 1};
  panel->amountText = AddText(*panelObject, "AmountText", "", 30);
  panel->MoneySprite = Sprite::Create("money");
  panel->CarSprite = Sprite::Create("car");
  AddLocalizedButton(*panelObject, "ClaimRewardPanelClose", "rewards.close")->onClick.AddListener(panel, [](ClaimRewardPanel& shown) { shown.Hide(false); });
  return panel;
}

}  // namespace

void AddDailyRewardsScreen(GameObject& menuCanvas, Manager& progress) {
  GameObject* screen = AddMenuScreen(menuCanvas, "DailyRewards", "menu.dailyRewards");
  AddLocalizedText(*screen, "RewardsMoneyLabel", "common.money", 24);
  progress.MoneyText.push_back(AddText(*screen, "RewardsMoneyText", "", 24));

  auto* daily = screen->AddComponent<DailyRewards>();
  daily->rewards = Week();
  daily->statusText = AddText(*screen, "StatusText", "", 24);
  daily->claimReadyLabel = LocalizedString("Menu", "rewards.ready");
  daily->cooldownLabel = LocalizedString("Menu", "rewards.cooldown");
  daily->claimBtn = AddLocalizedButton(*screen, "ClaimButton", "rewards.claim");

  GameObject* grid = Child(*screen, "RewardsGrid");
  Place(*grid, {640, 170}, {1120, kTileSize.y});
  grid->AddComponent<TileRowLayout>()->spacing = kTileSize.x + 10;
  daily->rewardsGrid = grid;
  daily->rewardPref = AddDayTileTemplate(*screen);
  AddClaimPanel(*screen);
  AddBackButton(*screen, menuCanvas, "DailyRewards");
}

}  // namespace cc
