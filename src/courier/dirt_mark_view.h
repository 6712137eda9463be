#pragma once
// Draws the car's dirt mark: brown splashes over the body, shown while the dirt decal on the
// same object is enabled (the window draws boxes, not projected decals).

#include <vector>

#include "platform/core/component.h"

namespace cc {

class Decal;
class MeshRenderer;

class DirtMarkView : public Component {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  // Kept from Awake, so the frame's check looks nothing up.
  Ref<Decal> decal_;
  std::vector<Ref<MeshRenderer>> splashes_;
};

}  // namespace cc
