#pragma once
// Keeps its object on the player's car, whichever car that is now: the courier's order cycle
// rides on it, so an order goes on when the player switches cars or has the driven one removed.
// Added before the cycle, so the cycle measures from where the car is in the same frame.

#include "platform/core/component.h"

namespace cc {

class FollowPlayerCar : public Component {
 public:
  void Update() override;
};

}  // namespace cc
