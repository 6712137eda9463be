#pragma once
// The root of a UI: how it is drawn (straight onto the screen, or through a camera), and
// whether it grows and shrinks with the window.

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/base/math.h"

namespace cc {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // for ScreenSpaceCamera / WorldSpace; may be empty
  int sortingOrder = 0;
  // On: sizes, offsets and font sizes are for the reference resolution and scale with the
  // window (by the smaller of its width and height ratios), so a layout holds at every size.
  bool scaleWithScreenSize = false;
  Vector2 referenceResolution{1280, 720};

  float ScaleFactor() const {
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float byWidth = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float byHeight = static_cast<float>(Screen::height()) / referenceResolution.y;
    return std::clamp(std::min(byWidth, byHeight), 0.25f, 8.0f);
  }
};

}  // namespace cc
