/*
 * Builds an engine with hand-driven clocks and the game's systems, then lets a test advance it
 * frame by frame and search its log. The fixed seed and start date make runs comparable.
 */
#include "platform/testing/engine_harness.h"

#include <cstdlib>

#include "platform/systems/game_systems.h"

namespace cc {

EngineOptions EngineHarness::DefaultOptions() {
  EngineOptions options;
  options.manualClocks = true;
  options.consoleLog = std::getenv("CC_TEST_LOG_ECHO") != nullptr;
  options.randomSeed = 12345;
  return options;
}

EngineHarness::EngineHarness(EngineOptions options) : engine_(std::make_unique<Engine>(std::move(options))) {
  InstallGameSystems(*engine_);  // the game's systems in the game's order
  engine_->setUtcNow(Utc(2026, 1, 1));
}

EngineHarness::~EngineHarness() = default;

void EngineHarness::StepFrames(int frames, double seconds) {
  for (int i = 0; i < frames; ++i) engine_->Frame(seconds);
}

void EngineHarness::StepSeconds(double seconds, double frame) {
  // The small tolerance absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, and
  // without it a 61st frame would run. The loop ends only when the real clock reaches this mark,
  // so `frame` must move it forward.
  const double until = engine_->realTime() + seconds - 1e-9;
  while (engine_->realTime() < until) engine_->Frame(frame);
}

std::chrono::system_clock::time_point EngineHarness::Utc(int year, unsigned month, unsigned day, int hour, int minute,
                                                         int second) {
  using namespace std::chrono;
  // The time of day is added as durations and so carries over: hour 25 on 1 January gives 01:00 on
  // 2 January.
  const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  return time_point_cast<system_clock::duration>(date + hours{hour} + minutes{minute} + seconds{second});
}

std::vector<std::string> EngineHarness::LogTexts() const {
  std::vector<std::string> texts;
  for (const auto& entry : engine_->logs()) texts.push_back(entry.text);
  return texts;
}

bool EngineHarness::HasLog(std::string_view text) const { return CountLog(text) > 0; }

bool EngineHarness::HasLog(LogLevel level, std::string_view text) const {
  for (const auto& entry : engine_->logs())
    if (entry.level == level && entry.text == text) return true;
  return false;
}

// Compares whole texts, so part of a message does not match.
int EngineHarness::CountLog(std::string_view text) const {
  int count = 0;
  for (const auto& entry : engine_->logs())
    if (entry.text == text) ++count;
  return count;
}

}  // namespace cc
