#pragma once
// The driver's instruments on the map: speed in km/h, the gear and the fuel left (as a figure
// and a gauge that turns amber, then red, as the tank empties), and the notice that the tank
// ran dry, read from the player's car every frame.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;
class Image;
class Text;

class DrivingHud : public Component {
 public:
  Ref<Text> speedText;
  Ref<Text> gearText;
  Ref<Text> fuelText;
  Ref<Image> fuelGauge;         // filled by the share of the tank left
  Ref<GameObject> emptyNotice;  // shown while the car stands with a dry tank

  // What the instruments show for a car: "72 км/ч", "3" / "N" / "R", "Топливо 85%".
  static std::string SpeedLabel(const CarController& car);
  static std::string GearLabel(const CarController& car);
  static std::string FuelLabel(const CarController& car);

  void Update() override;
};

}  // namespace cc
