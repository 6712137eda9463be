#pragma once
// One configured daily reward: an amount of money or a car to unlock.

#include <cstdint>
#include <string>

namespace cc {

enum class RewardType : std::int32_t { Money = 0, Car = 1 };

struct RewardClassScript {
  RewardType type = RewardType::Money;
  std::int32_t value = 0;  // money: the amount; car: the car index in the save record
  std::string name;        // car: the text of its day tile
};

}  // namespace cc
