#pragma once
// Where the main menu's pieces sit: the title at the top, labelled money and coin counters in
// the top right corner, the play, showroom, garage and quit buttons down the middle, the promo code field
// with its button and its answer at the bottom right, so an answer never moves the button.
// Pieces without a place of their own keep stacking down the left side.

#include "platform/core/game_object.h"

namespace cc {

// The promo code corner as BuildMainMenuScene made it.
struct PromoPanelPieces {
  Ref<GameObject> panel;
  Ref<GameObject> input;
  Ref<GameObject> confirm;
  Ref<GameObject> accepted;  // the two answers, each holding its text
  Ref<GameObject> acceptedText;
  Ref<GameObject> refused;
  Ref<GameObject> refusedText;
};

// What the main menu's builder made and hands to the layout.
struct MainMenuPieces {
  Ref<GameObject> title;
  Ref<GameObject> money;
  Ref<GameObject> shopMoney;
  Ref<GameObject> coins;  // holds coinsText
  Ref<GameObject> coinsText;
  Ref<GameObject> buttons[4];  // play, showroom, garage, quit, top to bottom
  PromoPanelPieces promo;
  // The player's corner, made by the screens they open: nickname, online, rewards, settings.
  Ref<GameObject> nickname;
  Ref<GameObject> corner[3];
};

void LayOutMainMenu(GameObject& canvas, const MainMenuPieces& pieces);

}  // namespace cc
