#pragma once
// The vehicle kit's input binding: at the start of every frame (before the physics steps) it
// turns the keyboard and the gamepad into the kit's player inputs, which the player's car reads.
//   throttle  W / up arrow, left stick up, right trigger
//   brake     S / down arrow, left stick down, left trigger (reverse at a standstill)
//   steer     A / D, left / right arrows, left stick
//   handbrake Space, gamepad South (A)
//   boost     Left Shift, gamepad right shoulder
// Installed with every run and off until switched on (the game does at start-up); while off the
// player inputs keep whatever is written there (a touch control or a test drives them).

#include "platform/core/engine.h"

namespace cc {

class VehicleInputBinding final : public EngineSystem {
 public:
  // The binding of the current engine run.
  static VehicleInputBinding& Get();

  bool enabled = false;

  void OnFrameStart() override;
};

}  // namespace cc
