#pragma once
// A projected mark (dirt on the car's body); shown while the component is enabled.

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace cc {

class Decal : public Component {
 public:
  MaterialPtr material;
  Vector3 size{1, 1, 1};
  float fadeFactor = 1;
};

}  // namespace cc
