#pragma once
// The garage camera under the mouse: dragging with the left button turns the orbit camera about
// the car, the wheel moves it nearer or farther; a drag stops the slow turn of its own.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class ShowroomCamera;

class GarageOrbitControl : public Component {
 public:
  Ref<ShowroomCamera> orbitCamera;  // found on this object when unset
  float degreesPerPixel = 0.3f;
  float metresPerWheelStep = 0.6f;
  float minDistance = 4;
  float maxDistance = 12;

  void Start() override;
  void Update() override;
};

}  // namespace cc
