#pragma once
// The settings screen of the main menu: graphics, sound, traffic, interface language, the ads'
// privacy options and diagnostics, and the game's web page. It applies the stored settings each
// time the menu loads, and paces the game's frames.

#include "platform/core/game_object.h"
#include "scenes/main_menu/menu_screen.h"

namespace cc {

class AdsInitializer;

// `ads` is the menu's ads start-up, which shows the privacy options and the ad diagnostics.
MenuScreen AddSettingsScreen(GameObject& menuCanvas, AdsInitializer& ads);

}  // namespace cc
