#pragma once
// Fits the player's car for courier work once the map has placed it: tags its bodies "PlayerN",
// hangs the order cycle with its route line, the odometer, and the near-miss, crash and dirt
// trigger volumes with their components on it, wired to the HUD's texts.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;
class Text;

class PlayerCarRig : public Component {
 public:
  Ref<Text> scoreText;
  Ref<Text> maxText;
  Ref<Text> maxText2;
  Ref<Text> distanceText;
  Ref<CarController> equipped;

  void Update() override;
  // Fits `car` (once); answers whether it was fitted now.
  bool Equip(CarController& car);
};

}  // namespace cc
