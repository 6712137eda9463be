#pragma once
// Autoplay helpers of the shell that other steps use to move between scenes as a player does.

namespace cc {

class AutoplayDriver;
class CarController;

// The car the player drives now, or none.
CarController* PlayerCar();
// Presses the menu's play button, closes the interstitial if one shows, and waits through the
// loading screen until the map is there.
[[nodiscard]] bool EnterMapFromMenu(AutoplayDriver& driver);
// Enters the map as above and waits until the player's car stands settled on its wheels; the
// car, or none (a failure is recorded) when the map or the car did not come.
CarController* EnterMapWithSettledCar(AutoplayDriver& driver);
// Closes the ad on screen, if any, with its close button.
[[nodiscard]] bool CloseAdIfShown(AutoplayDriver& driver);

}  // namespace cc
