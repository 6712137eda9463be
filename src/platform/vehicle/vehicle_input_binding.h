#pragma once
// The vehicle kit's input binding: at the start of every frame (before the physics steps) it
// turns the keyboard and the gamepad into the kit's player inputs, which the player's car reads.
//   throttle  W / up arrow, left stick up, right trigger
//   brake     S / down arrow, left stick down, left trigger (reverse at a standstill)
//   steer     A / D, left / right arrows, left stick
//   handbrake Space, gamepad South (A)
//   boost     Left Shift, gamepad right shoulder
// Made by the game at start-up; without it the player inputs keep whatever is written there.

#include "platform/core/engine.h"

namespace cc {

class VehicleInputBinding final : public EngineSystem {
 public:
  VehicleInputBinding();

  // The binding of the current engine run (made on first use).
  static VehicleInputBinding& Get();

  // Off: the player inputs are left alone (a touch control or a test drives them).
  bool enabled = true;

  void OnFrameStart() override;
};

}  // namespace cc
