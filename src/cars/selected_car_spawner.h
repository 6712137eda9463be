#pragma once
// Places the car chosen in the showroom when the map starts: the stored choice (or the configured
// index), at the spawn point, as the player's car, controllable, engine running.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;

class SelectedCarSpawner : public Component {
 public:
  Ref<GameObject> spawnPosition;
  std::int32_t selectedIndex = 0;  // used when no choice is stored
  Ref<CarController> spawnedCar;   // the car placed at start

  void Start() override;
  // Places the kit's car at `index`; nullptr (logged) without a spawn point or car model.
  CarController* SpawnCar(std::int32_t index);

  // The stored choice when it names a car of the kit's list, else `fallback` (logged when a
  // stored choice is outside the list).
  static std::int32_t ChosenCarIndex(std::int32_t fallback);
};

}  // namespace cc
