#pragma once
// The vehicle kit as the game sets it up at start-up: one car per car of the catalogue, in
// catalogue order, so that a car index of the save record addresses the same car in the kit,
// each model built when the car is first shown; and the keyboard and gamepad bound to the
// player's car.

namespace cc {

// Fills the kit's car list (kept across scenes) and makes the driving input binding. A kit that
// already lists cars is left as it is. An unreadable catalogue is logged and leaves the list
// empty; an unreadable tuning price list is logged and leaves the cars without tuning slots.
void RegisterGameCars();

}  // namespace cc
