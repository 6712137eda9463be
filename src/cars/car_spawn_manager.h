#pragma once
// The map's buttons for the player's cars: place any owned car by index at the spawn point, hand
// control to the next car already placed, and remove the car under control.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;

class CarSpawnManager : public Component {
 public:
  // The live spawn manager, or none; taken when created unless a live one holds it.
  static CarSpawnManager* Instance();

  Ref<GameObject> spawnPoint;
  Ref<GameObject> NoPanel;  // shown when the requested car is not owned
  bool isEngineRunning = true;

  void Awake() override;

  void SpawnCar(std::int32_t vehicleIndex);
  void ChangeCarNext();
  void DeleteActiveCar();
};

}  // namespace cc
