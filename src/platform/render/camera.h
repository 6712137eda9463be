#pragma once
// A camera. `Camera::main()` is the first active, enabled camera (in creation order) on an
// object tagged "MainCamera".

#include <vector>

#include "platform/core/component.h"
#include "platform/base/math.h"

namespace cc {

class Camera : public Component {
 public:
  static Camera* main();
  static std::vector<Camera*> allCameras();  // active and enabled

  void OnEnable() override;
  void OnDisable() override;

  // Degrees, vertical; kept within (0, 179].
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);

  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  float depth = 0;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

 private:
  float fieldOfView_ = 60;
};

}  // namespace cc
