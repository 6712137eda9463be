/*
 * Puts together the daily rewards screen on top of the common menu screen shell. The DailyRewards
 * component receives the week's table, the status text, the claim button, the grid and a hidden
 * tile template, while the money text is registered with the progress manager. The claim pop-up
 * and the back button follow, and the layout call places the finished pieces.
 */
#include "scenes/main_menu/daily_rewards_screen.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/ui.h"
#include "scenes/main_menu/menu_screens_layout_building.h"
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
// The tile's texts, the grid's height and the tile spacing derive from this size, but the grid's
// width of 1120 is written out separately and has to be changed by hand.
constexpr Vector2 kTileSize{150, 120};

// The week: money that grows day by day, and the catalogue's Matiz (1) and Spark (2).
std::vector<RewardClassScript> Week() {
  // The number depends on the type: an amount for money, a catalogue number for a car. The name is
  // filled in for cars and left empty for money.
  return {{RewardType::Money, 100'000, ""}, {RewardType::Money, 200'000, ""}, {RewardType::Money, 300'000, ""},
          {RewardType::Car, 1, "Matiz"},       {RewardType::Money, 500'000, ""}, {RewardType::Money, 750'000, ""},
          {RewardType::Car, 2, "Spark"}};
}

Text* PlacedText(GameObject& parent, std::string name, Vector2 at, int fontSize) {
  Text* text = AddText(parent, std::move(name), "", fontSize);
  text->alignment = TextAnchor::MiddleCenter;
  // The text is 10 narrower than the tile, 140 for a tile of 150, which leaves a margin of 5 on
  // either side when centred.
  Place(text->gameObject(), at, {kTileSize.x - 10, 28});
  return text;
}

// The template hangs under the screen and not under the grid, and is switched off at the end, so
// it does not show up as an extra day.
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
  // Over the week's tiles and the back button while it shows; faded out it lets them be.
  GameObject* window = MakeModalPanel(*panelObject, {{420, 260}, {0.96f, 0.97f, 0.93f, 1}, 12});
  Text* received = AddLocalizedText(*window, "ReceivedText", "rewards.received", 26);
  received->alignment = TextAnchor::MiddleCenter;
  Place(received->gameObject(), {0, 90}, {380, 40});
  GameObject* icon = Child(*window, "Icon");
  Place(*icon, {0, 40}, {60, 12});
  panel->iconImage = icon->AddComponent<Image>();
  panel->iconImage->color = {0.25f, 0.6f, 0.3f, 1};
  panel->amountText = AddText(*window, "AmountText", "", 30);
  panel->amountText->alignment = TextAnchor::MiddleCenter;
  Place(panel->amountText->gameObject(), {0, -5}, {380, 44});
  panel->MoneySprite = Sprite::Create("money");
  panel->CarSprite = Sprite::Create("car");
  Button* close = AddLocalizedButton(*window, "ClaimRewardPanelClose", "rewards.close");
  Place(close->gameObject(), {0, -85}, {200, 48});
  // The lambda is there to supply Hide's argument, which a click does not carry.
  close->onClick.AddListener(panel, [](ClaimRewardPanel& shown) { shown.Hide(false); });
  SetModalClose(*panelObject, close);
  return panel;
}

}  // namespace

MenuScreen AddDailyRewardsScreen(GameObject& menuCanvas, Manager& progress) {
  const MenuScreen made = AddMenuScreen(menuCanvas, "DailyRewards", "menu.dailyRewards");
  GameObject* screen = made.screen.get();
  AddLocalizedText(*screen, "RewardsMoneyLabel", "common.money", 24);
  Text* money = AddText(*screen, "RewardsMoneyText", "", 24);
  // Appended to the manager's list, so the texts the main menu registered earlier stay in it.
  progress.MoneyText.push_back(money);

  // AddMenuScreen has already switched the screen off, so this component and the pieces below are
  // added to an inactive object.
  auto* daily = screen->AddComponent<DailyRewards>();
  daily->rewards = Week();
  Text* status = AddText(*screen, "StatusText", "", 24);
  daily->statusText = status;
  daily->claimReadyLabel = LocalizedString("Menu", "rewards.ready");
  daily->cooldownLabel = LocalizedString("Menu", "rewards.cooldown");
  Button* claim = AddLocalizedButton(*screen, "ClaimButton", "rewards.claim");
  daily->claimBtn = claim;

  GameObject* grid = Child(*screen, "RewardsGrid");
  Place(*grid, {640, 170}, {1120, kTileSize.y});
  // The spacing includes the tile's own width: 150 + 10 gives a step of 160, and seven steps fill
  // the grid's 1120. A longer week would need a wider grid or smaller tiles.
  grid->AddComponent<TileRowLayout>()->spacing = kTileSize.x + 10;
  daily->rewardsGrid = grid;
  daily->rewardPref = AddDayTileTemplate(*screen);
  AddClaimPanel(*screen);
  Button* back = AddBackButton(*screen, menuCanvas, "DailyRewards");
  LayOutDailyRewardsScreen({.title = made.title,
                            .back = &back->gameObject(),
                            .money = &money->gameObject(),
                            .status = &status->gameObject(),
                            .grid = grid,
                            .claim = &claim->gameObject()});
  // The caller takes the open button from this record to place it in the menu's corner.
  return made;
}

}  // namespace cc
