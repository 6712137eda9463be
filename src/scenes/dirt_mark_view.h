#pragma once
// Draws the car's dirt mark: brown splashes over the body, shown while the dirt decal on the
// same object is enabled (the window draws boxes, not projected decals).

#include "platform/core/component.h"

namespace cc {

class DirtMarkView : public Component {
 public:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace cc
