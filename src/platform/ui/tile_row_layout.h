#pragma once
// Lays the placed children of a UI object out in one centred row, in hierarchy order, like the
// day tiles of the daily rewards.

#include "platform/core/component.h"

namespace cc {

class TileRowLayout : public Component {
 public:
  float spacing = 160;  // from one child's centre to the next
  void LateUpdate() override;
};

}  // namespace cc
