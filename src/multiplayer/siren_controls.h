#pragma once
// The police controls of the player's car: the panel shown only while the car driven has a
// light bar, and a siren sound played for everyone in an online room, else on this device.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cc {

class SirenControlsWatcher : public Component {
 public:
  Ref<GameObject> panel;
  void Update() override;
};

// Sounds siren `number` (1 to 4) on the player's car.
void PlayPlayerSiren(int number);

}  // namespace cc
