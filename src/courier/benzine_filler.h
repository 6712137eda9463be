#pragma once
// The fuel control: fills the player car's tank to its capacity, for cars that burn fuel.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CarController;

class BenzineFiller : public Component {
 public:
  Ref<CarController> _playerVehicle;

  void Start() override;
  void FillBenzine();
};

}  // namespace cc
