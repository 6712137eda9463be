#pragma once
// Places a screen element from its transform's local position given in the editor canvas's own
// units (a tall phone canvas): each frame its rectangle goes to `origin` + position x `scale`.
// Lets screen code move buttons by the canvas positions the garage panels are written in.

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace cc {

class CanvasUnitsPlacement : public Component {
 public:
  Vector2 origin;
  Vector2 scale{1, 1};

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
};

}  // namespace cc
