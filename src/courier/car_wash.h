#pragma once
// The map's car wash: washes the mud off the player's car for money out of the courier's pay;
// a clean car is not charged.

#include <cstdint>

#include "platform/core/component.h"

namespace cc {

class MoneyAdder;

inline constexpr std::int32_t kCarWashCost = 100'000;

class CarWash : public Component {
 public:
  Ref<MoneyAdder> money;
  void Wash();
};

}  // namespace cc
