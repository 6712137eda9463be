#pragma once
// Drives a fresh engine run, with the game's systems installed, for tests: registers scenes,
// steps frames with chosen durations, sets the game, real and UTC clocks and the time scale,
// and reads the captured log.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace cc {

class EngineHarness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  // The UTC clock starts at a fixed moment (2026-01-01 00:00:00) so runs repeat exactly.
  explicit EngineHarness(EngineOptions options = DefaultOptions());
  ~EngineHarness();

  static EngineOptions DefaultOptions();

  Engine& engine() { return *engine_; }

  void RegisterScene(std::string name, SceneBuilder builder) { engine_->RegisterScene(std::move(name), std::move(builder)); }
  // Builds the scene at once, outside a frame, as at boot.
  bool LoadScene(std::string_view name) { return engine_->LoadSceneImmediately(name); }

  void Step(double seconds = kFrame) { engine_->Frame(seconds); }
  void StepFrames(int frames, double seconds = kFrame);
  // Steps whole frames until at least `seconds` of real time have passed.
  void StepSeconds(double seconds, double frame = kFrame);

  void SetTimeScale(float scale) { engine_->setTimeScale(scale); }
  void SetGameTime(double seconds) { engine_->setGameTime(seconds); }
  void SetRealTime(double seconds) { engine_->setRealTime(seconds); }
  void SetUtcNow(std::chrono::system_clock::time_point now) { engine_->setUtcNow(now); }
  static std::chrono::system_clock::time_point Utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                                   int second = 0);

  const std::vector<LogEntry>& Logs() const { return engine_->logs(); }
  std::vector<std::string> LogTexts() const;
  bool HasLog(std::string_view text) const;
  bool HasLog(LogLevel level, std::string_view text) const;
  int CountLog(std::string_view text) const;
  void ClearLogs() { engine_->ClearLogs(); }

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace cc
