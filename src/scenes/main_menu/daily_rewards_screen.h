#pragma once
// The daily rewards screen of the main menu: a week of rewards, the claim button with its
// countdown and the pop-up of what was received.

#include "platform/core/game_object.h"
#include "scenes/main_menu/menu_screen.h"

namespace cc {

class Manager;

// `progress` is the menu's progress manager, which keeps the screen's money text current.
MenuScreen AddDailyRewardsScreen(GameObject& menuCanvas, Manager& progress);

}  // namespace cc
