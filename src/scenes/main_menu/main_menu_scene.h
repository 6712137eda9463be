#pragma once
// The main menu scene's builder: the play, showroom, garage and online buttons, the promo code,
// the player's profile, the daily rewards and the settings.

namespace cc {

void BuildMainMenuScene();

}  // namespace cc
