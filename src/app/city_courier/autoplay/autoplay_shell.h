#pragma once
// Autoplay helpers of the shell that other steps use to move between scenes as a player does.

namespace cc {

class AutoplayDriver;

// Presses the menu's play button, closes the interstitial if one shows, and waits through the
// loading screen until the map is there.
[[nodiscard]] bool EnterMapFromMenu(AutoplayDriver& driver);
// Closes the ad on screen, if any, with its close button.
[[nodiscard]] bool CloseAdIfShown(AutoplayDriver& driver);

}  // namespace cc
