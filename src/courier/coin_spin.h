#pragma once
// Turns a coin slowly about the up axis so it catches the eye from the road.

#include "platform/core/component.h"

namespace cc {

class CoinSpin : public Component {
 public:
  float degreesPerSecond = 120;
  void Update() override;
};

}  // namespace cc
