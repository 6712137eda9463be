#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"

namespace cc {

Camera* Camera::main() {
  for (Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled() && camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras;
  for (Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled()) cameras.push_back(camera);
  return cameras;
}

void Camera::setFieldOfView(float degrees) {
  if (std::isnan(degrees)) return;
  fieldOfView_ = Clamp(degrees, 0.00001f, 179.0f);
}

}  // namespace cc
