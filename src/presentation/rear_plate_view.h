#pragma once
// The garage's "Вид: номер" switch: takes the camera off its orbit about the car to a close
// look at the rear plate, and back to the orbit view it left.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class RearPlateView : public Component {
 public:
  Ref<GameObject> plate;  // what the close look is at (the plate editor's station)
  Ref<GameObject> car;    // looked at when there is no plate

  bool showingPlate() const { return rear_; }
  void Toggle();

 private:
  // The orbit camera and its mouse control drive the camera every frame; they rest meanwhile.
  void SetOrbiting(GameObject& camera, bool on);
  bool rear_ = false;
  Vector3 position_;
  Quaternion rotation_;
};

}  // namespace cc
