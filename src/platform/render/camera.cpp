/*
 * Keeps the registry of enabled cameras up to date through OnEnable and OnDisable; main and
 * allCameras read from it.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/enabled_registry.h"

namespace cc {

Camera* Camera::main() {
  for (Camera* camera : EnabledRegistry<Camera>::Members())
    if (camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return EnabledRegistry<Camera>::Members(); }

void Camera::OnEnable() { EnabledRegistry<Camera>::Enlist(*this); }
void Camera::OnDisable() { EnabledRegistry<Camera>::Delist(*this); }

void Camera::setFieldOfView(float degrees) {
  // NaN compares false with both limits, so it is dropped here and the previous angle stays.
  if (std::isnan(degrees)) return;
  fieldOfView_ = Clamp(degrees, 0.00001f, 179.0f);
}

}  // namespace cc
