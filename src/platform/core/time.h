#pragma once
// The clocks of the current engine run, all advanced by the frame loop.

#include <chrono>
#include <cstdint>

namespace cc {

class Time {
 public:
  // Scaled game time in seconds since start, read at the start of the frame.
  static float time();
  static double timeAsDouble();
  // Scaled duration of this frame (the fixed step inside FixedUpdate).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void setTimeScale(float scale);  // negative scales are refused
  // Unscaled seconds since start; runs on while the time scale is 0.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float fixedDeltaTime();
  static float fixedTime();
  static std::uint64_t frameCount();
};

// The device's wall clock in UTC.
class DeviceClock {
 public:
  static std::chrono::system_clock::time_point UtcNow();
};

}  // namespace cc
