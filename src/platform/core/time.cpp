/*
 * Reads each value from the current engine at the moment of the call and stores none itself.
 * Without an engine the game clocks and the frame count read 0, the time scale 1 and the fixed
 * step 0.02.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace cc {

namespace {
Engine* E() { return Engine::Current(); }
}  // namespace

// Float steps grow with the run: near 100000 seconds they are about 0.008, so long spans need
// timeAsDouble.
float Time::time() { return E() ? static_cast<float>(E()->gameTime()) : 0.0f; }
double Time::timeAsDouble() { return E() ? E()->gameTime() : 0.0; }
float Time::deltaTime() { return E() ? E()->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { return E() ? E()->unscaledDeltaTime() : 0.0f; }
float Time::timeScale() { return E() ? E()->timeScale() : 1.0f; }
void Time::setTimeScale(float scale) {
  if (E()) E()->setTimeScale(scale);
}
float Time::realtimeSinceStartup() { return E() ? static_cast<float>(E()->realTime()) : 0.0f; }
double Time::realtimeSinceStartupAsDouble() { return E() ? E()->realTime() : 0.0; }
float Time::fixedDeltaTime() { return E() ? E()->fixedDeltaTime() : 0.02f; }
float Time::fixedTime() { return E() ? static_cast<float>(E()->fixedTime()) : 0.0f; }
std::uint64_t Time::frameCount() { return E() ? E()->frameCount() : 0; }

std::chrono::system_clock::time_point DeviceClock::UtcNow() {
  // Without an engine this falls back to the system clock, not to a constant.
  return E() ? E()->utcNow() : std::chrono::system_clock::now();
}

}  // namespace cc
