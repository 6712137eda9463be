#pragma once
// Fits every car the player drives for courier work: tags its bodies "PlayerN" and hangs the
// odometer and the near-miss, crash and dirt trigger volumes with their components on it, wired
// to the HUD's texts. (The order cycle follows whichever car is driven; see FollowPlayerCar.)

#include <vector>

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

  void Update() override;
  // Fits `car` (once); answers whether it was fitted now.
  bool Equip(CarController& car);

 private:
  std::vector<Ref<CarController>> equipped_;
};

}  // namespace cc
