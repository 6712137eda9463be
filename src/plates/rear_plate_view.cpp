/*
 * Toggles the main camera between its current pose and a fixed offset from the plate, keeping the
 * earlier pose for the way back.
 */
#include "plates/rear_plate_view.h"

#include "platform/vehicle/vehicle_cameras.h"

namespace cc {

void RearPlateView::Toggle() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  GameObject* target = car.get();
  if (camera == nullptr || target == nullptr) return;
  // The orbit camera places the camera every frame: it rests while the plate is looked at.
  ShowroomCamera* orbit = camera->GetComponent<ShowroomCamera>();
  if (rear_) {
    camera->transform().setPosition(position_);
    camera->transform().setRotation(rotation_);
    if (orbit != nullptr) orbit->setEnabled(true);
  } else {
    if (orbit != nullptr) orbit->setEnabled(false);
    // Saved before the camera moves, or the next toggle would return to the close look.
    position_ = camera->transform().position();
    rotation_ = camera->transform().rotation();
    Vector3 plate = target->transform().position();
    if (GameObject* station = plateStation.get()) plate = station->transform().position();
    // The offset is along the world axes and does not turn with the car: a plate at (0, 1, 0) puts
    // the camera at (0.45, 1.25, -1.3).
    camera->transform().setPosition(plate + Vector3{0.45f, 0.25f, -1.3f});
    camera->transform().LookAt(plate);
  }
  rear_ = !rear_;
}

}  // namespace cc
