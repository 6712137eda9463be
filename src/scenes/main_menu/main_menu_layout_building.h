#pragma once
// Where the main menu's pieces sit: the title at the top, labelled money and coin counters in
// the top right corner, the play, showroom, garage and quit buttons down the middle, the promo code field
// with its button and its answer at the bottom right, so an answer never moves the button.
// Pieces without a place of their own keep stacking down the left side.

#include "platform/core/game_object.h"

namespace cc {

void LayOutMainMenu(GameObject& canvas);

}  // namespace cc
