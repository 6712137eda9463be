/*
 * Turns mouse drags and wheel steps into the orbit angles and distance of a showroom camera. The
 * player's zoom is kept apart from the camera's distance, which is worked out afresh from it each
 * frame.
 */
#include "presentation/garage_orbit_control.h"

#include "platform/base/math.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/vehicle/vehicle_cameras.h"

namespace cc {

void GarageOrbitControl::Start() {
  if (!orbitCamera) orbitCamera = GetComponent<ShowroomCamera>();
  if (const ShowroomCamera* camera = orbitCamera.get()) zoom_ = Clamp(camera->distance, minDistance, maxDistance);
}

void GarageOrbitControl::Update() {
  ShowroomCamera* camera = orbitCamera.get();
  if (camera == nullptr) return;
  // Clicks on the garage's panels never reach the game, so a drag starts only over the car.
  if (Input::GetMouseButton(0)) {
    const Vector2 delta = Input::mousePositionDelta();
    // A press without movement leaves the automatic turn running.
    if (delta.x != 0 || delta.y != 0) camera->ToggleAutoRotation(false);
    // Yaw wraps: at 0.3 degrees per pixel, 100 pixels from 350 ends at 20.
    camera->orbitX = Repeat(camera->orbitX + delta.x * degreesPerPixel, 360);
    camera->orbitY = Clamp(camera->orbitY - delta.y * degreesPerPixel, camera->minOrbitY, camera->maxOrbitY);
  }
  const float wheel = Input::mouseScrollDelta().y;
  if (wheel != 0) zoom_ = Clamp(zoom_ - wheel * metresPerWheelStep, minDistance, maxDistance);
  const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1;
  // In a 4:3 window a zoom of 6 becomes a distance of 8, which may pass maxDistance. Storing this
  // in zoom_ would compound it every frame.
  camera->distance = zoom_ * (aspect > 0 && aspect < referenceAspect ? referenceAspect / aspect : 1.0f);
}

}  // namespace cc
