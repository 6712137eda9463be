/*
 * Turns by degrees per second times frame time, so the speed does not depend on frame rate.
 */
#include "courier/coin_spin.h"

#include "platform/core/time.h"

namespace cc {

void CoinSpin::Update() { transform().Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }

}  // namespace cc
