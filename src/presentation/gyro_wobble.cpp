/*
 * Each frame eases the local rotation toward the starting rotation tilted by gravity; Start must
 * have recorded that rotation first, because every target is built from it and not from the
 * current rotation.
 */
#include "presentation/gyro_wobble.h"

#include "platform/core/time.h"
#include "platform/input/input.h"

namespace cc {

void GyroWobble::Start() {
  if (Input::gravitySensorPresent()) Input::EnableGravitySensor();
  _initialRotation = transform().localRotation();
  _targetRotation = _initialRotation;
}

void GyroWobble::Update() {
  if (!Input::gravitySensorPresent()) return;
  const Vector3 g = Input::gravity();
  const Quaternion tilt = Quaternion::Euler(-g.y * intensity, g.x * intensity, 0);
  _targetRotation = _initialRotation * tilt;
  transform().setLocalRotation(Quaternion::Slerp(transform().localRotation(), _targetRotation, Time::deltaTime() * smoothing));
}

}  // namespace cc
