#pragma once
// Keeps a long bus as whole in the picture as a small hatchback: the showroom's orbit camera
// steps back with the length of the car shown.

#include "platform/core/component.h"

namespace cc {

class OrbitFitsShownCar : public Component {
 public:
  void Update() override;
};

}  // namespace cc
