#pragma once
// Ties the minimap's target marker to the courier order under way: the pick-up point, then the
// delivery point, and no marker while no order is accepted.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Minimap;

class MinimapCourierTarget : public Component {
 public:
  Ref<Minimap> minimap;

  void Update() override;
};

}  // namespace cc
