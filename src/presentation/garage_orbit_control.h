#pragma once
// The garage camera under the mouse: dragging with the left button turns the orbit camera about
// the car, the wheel moves it nearer or farther; a drag stops the slow turn of its own. In a
// window narrower than 16:9 the camera steps back, so the car still fits between the panels.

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
  float referenceAspect = 16.0f / 9.0f;

  // The distance the player zoomed to (the camera's own distance at the start).
  float zoom() const { return zoom_; }

  void Start() override;
  void Update() override;

 private:
  float zoom_ = 7;
};

}  // namespace cc
