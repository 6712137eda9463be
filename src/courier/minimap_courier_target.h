#pragma once
// Ties the minimap's target marker and route to the courier order under way: the pick-up point,
// then the delivery point, along the route line drawn on the road; no marker and no route while
// no order is accepted.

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
