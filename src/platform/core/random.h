#pragma once
// The seedable random source of the current engine run.

#include <cstdint>

namespace cc {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A number in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // in [0, 1]
};

}  // namespace cc
