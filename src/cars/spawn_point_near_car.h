#pragma once
// Keeps the spawn point on the road a little ahead of the car driven, so a new car never lands
// inside it; without a car it goes back to the start.

#include "city/city_layout.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cc {

class SpawnPointNearCar : public Component {
 public:
  CityLayout city;
  Ref<GameObject> start;
  float distance = 9;

  void LateUpdate() override;
};

}  // namespace cc
