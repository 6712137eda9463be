#pragma once
// Fixes the frame pacing of its scene when created: no vertical sync, 120 frames a second.

#include "platform/core/component.h"

namespace cc {

class FPSController : public Component {
 public:
  static constexpr int kTargetFrameRate = 120;
  void Awake() override;
};

}  // namespace cc
