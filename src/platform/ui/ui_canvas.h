#pragma once
// The root of a UI: how it is drawn (straight onto the screen, or through a camera), and
// whether it grows and shrinks with the window.

#include "platform/render/camera.h"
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
  // A canvas inside another one is drawn as part of it, in hierarchy order; with this on it is
  // drawn (and stacked for the pointer) at its own sorting order instead, over the outer one's
  // widgets when its order is higher. Its sizes still scale with the outermost canvas.
  bool overrideSorting = false;
  // On: sizes, offsets and font sizes are for the reference resolution and scale with the
  // window (by the smaller of its width and height ratios), so a layout holds at every size.
  bool scaleWithScreenSize = false;
  Vector2 referenceResolution{1280, 720};

  // The scale of this canvas's elements: the outermost canvas's rule decides.
  float ScaleFactor() const;
  // The canvas this one is part of, or itself when it is outermost.
  const Canvas& Outermost() const;
};

}  // namespace cc
