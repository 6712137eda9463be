#pragma once
// The driver's instruments on the map: speed in km/h, the gear and the fuel left, read from the
// player's car every frame.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;
class Text;

class DrivingHud : public Component {
 public:
  Ref<Text> speedText;
  Ref<Text> gearText;
  Ref<Text> fuelText;

  // What the instruments show for a car: "72 км/ч", "3" / "N" / "R", "Топливо 85%".
  static std::string SpeedLabel(const CarController& car);
  static std::string GearLabel(const CarController& car);
  static std::string FuelLabel(const CarController& car);

  void Update() override;
};

}  // namespace cc
