/*
 * Toggles the garage camera between its orbit and a fixed close view, saving the pose on the way
 * in and restoring it on the way out.
 */
#include "presentation/rear_plate_view.h"

#include "platform/vehicle/vehicle_cameras.h"
#include "presentation/garage_orbit_control.h"

namespace cc {

void RearPlateView::SetOrbiting(GameObject& camera, bool on) {
  if (auto* orbit = camera.GetComponent<ShowroomCamera>()) orbit->setEnabled(on);
  if (auto* control = camera.GetComponent<GarageOrbitControl>()) control->setEnabled(on);
}

void RearPlateView::Toggle() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  if (camera == nullptr) return;
  if (rear_) {
    camera->transform().setPosition(position_);
    camera->transform().setRotation(rotation_);
    SetOrbiting(*camera, true);
    rear_ = false;
    return;
  }
  const GameObject* target = plate ? plate.get() : car.get();
  // Leaves before anything is saved or switched off, so the orbit runs on.
  if (target == nullptr) return;
  position_ = camera->transform().position();
  rotation_ = camera->transform().rotation();
  SetOrbiting(*camera, false);
  const Vector3 at = target->transform().position();
  // The offset is along world axes, whatever way the target faces, about 1.4 units away.
  camera->transform().setPosition(at + Vector3{0.45f, 0.25f, -1.3f});
  camera->transform().LookAt(at);
  rear_ = true;
}

}  // namespace cc
