#pragma once
// Puts the player's car into the map when the map starts: the car chosen in the showroom (its
// index stored under "SelectedRCCVehicle"), at the spawn point, as the player's car,
// controllable, engine running.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;

class MapCarPlacer : public Component {
 public:
  static constexpr const char* kSelectedCarKey = "SelectedRCCVehicle";

  Ref<GameObject> spawnPoint;  // position and rotation of the car
  int selectedIndex = 0;       // used when no choice is stored
  Ref<CarController> placedCar;

  void Start() override;
  // Places the kit's car at `index`; an index outside the kit's list places car 0 (warned).
  CarController* PlaceCar(int index);
};

}  // namespace cc
