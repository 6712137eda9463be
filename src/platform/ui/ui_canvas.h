#pragma once
// The root of a UI: how it is drawn (straight onto the screen, or through a camera).

#include "platform/render/camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // for ScreenSpaceCamera / WorldSpace; may be empty
  int sortingOrder = 0;
};

}  // namespace cc
