/*
 * Draws its numbers from one generator held per engine run: a new run starts from a seed of the
 * random device until InitState sets one. The float Range scales the result of value().
 */
#include "platform/core/random.h"

#include <random>

#include "platform/core/run_static.h"

namespace cc {

namespace {
struct RandomState {
  std::mt19937 generator{std::random_device{}()};
};
RunStatic<RandomState> g_state;
}  // namespace

void Random::InitState(std::uint32_t seed) { g_state->generator.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, so the exclusive one gives up 1: Range(0, 3) picks from 0
  // to 2.
  std::uniform_int_distribution<long long> pick(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(pick(g_state->generator));
}

float Random::value() {
  // Both ends reachable: a 32-bit draw over its largest value.
  const std::uint32_t draw = g_state->generator();
  return static_cast<float>(static_cast<double>(draw) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = value();
  // The largest draws round to 1.0f; returning the end itself avoids the rounding of the sum
  // below.
  if (t >= 1.0f) return maxInclusive;
  const float result = minInclusive + (maxInclusive - minInclusive) * t;
  // Keep rounding from stepping outside the range.
  if (minInclusive <= maxInclusive) return result < minInclusive ? minInclusive : (result > maxInclusive ? maxInclusive : result);
  return result;
}

}  // namespace cc
