#pragma once
// The daily rewards screen of the main menu: a week of rewards, the claim button with its
// countdown and the pop-up of what was received.

#include "platform/core/game_object.h"

namespace cc {

void AddDailyRewardsScreen(GameObject& menuCanvas);

}  // namespace cc
