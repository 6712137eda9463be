#pragma once
// Keeps a HUD group at a fixed place of the screen (a fraction of its size plus pixels), so
// the HUD follows the window when it is resized.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace cc {

class ScreenAnchor : public Component {
 public:
  Vector2 anchor;  // 0..1 of the screen, from the lower-left corner
  Vector2 offset;  // pixels, up and right

  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply();
};

}  // namespace cc
