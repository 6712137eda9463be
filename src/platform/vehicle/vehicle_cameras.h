#pragma once
// The vehicle kit's cameras: the player camera that follows the player's car (pulled in front
// of any wall or building behind it, or riding on the bonnet), its car-selection orbit mode
// (circles the shown car in the showroom), and the garage's showroom orbit camera.

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/core/object.h"

namespace cc {

class CarController;
class CarSelectionOrbit;

class CarCamera : public Component {
 public:
  Ref<CarController> cameraTarget;  // empty: the registry's player car
  float distance = 6;
  float height = 2;
  // Kept between the camera and anything standing behind it, metres.
  float wallClearance = 0.35f;
  // How fast the camera moves back out once a wall behind it is passed, metres per second.
  float pullOutSpeed = 4;
  // Bonnet view: the camera rides at the car's bonnet camera point and looks ahead, tipped down
  // this many degrees so the front of the bonnet shows at the bottom of the picture.
  bool bonnetView = false;
  float bonnetPitch = 6;

  // The car-selection orbit mode on this camera, or none; it is switched by enabling it.
  CarSelectionOrbit* carSelectionOrbit() const;
  CarController* target() const;

  void Awake() override;  // becomes the registry's player camera when it has none
  void LateUpdate() override;

 private:
  // How far back from the car's pivot the camera may go along `direction` before it meets
  // something standing (bodies, its own car included, are looked through).
  float FreeDistance(Vector3 pivot, Vector3 direction, float wanted) const;
  float shownDistance_ = -1;  // the chase distance used last frame; -1: none yet
};

// While enabled, the camera circles the player's car and the follow view rests.
class CarSelectionOrbit : public Component {
 public:
  float distance = 7;
  float height = 1.5f;
  float speed = 20;  // degrees per second
  float angle = 0;

  void LateUpdate() override;
};

class ShowroomCamera : public Component {
 public:
  Ref<GameObject> target;
  bool orbitingNow = true;   // turns on its own
  float orbitSpeed = 10;     // degrees per second while orbiting
  float horizontalInput = 0; // degrees per second from the controls
  float verticalInput = 0;
  float orbitX = 0;  // degrees about the target
  float orbitY = 10;
  float minOrbitY = 2;
  float maxOrbitY = 60;
  float distance = 7;

  void ToggleAutoRotation(bool state) { orbitingNow = state; }
  void SetHorizontal(float value) { horizontalInput = value; }
  void SetVertical(float value) { verticalInput = value; }

  void LateUpdate() override;
};

}  // namespace cc
