#pragma once
// Tilts its object a little with the device's gravity sensor, smoothly, around the rotation the
// object started with; without a sensor the object stays as it is.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace cc {

class GyroWobble : public Component {
 public:
  float smoothing = 5;
  float intensity = 2;  // degrees of tilt per unit of gravity

  void Start() override;
  void Update() override;

 private:
  Quaternion _initialRotation;
  Quaternion _targetRotation;
};

}  // namespace cc
