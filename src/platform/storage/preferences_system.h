#pragma once
// Gives every engine run a preferences store: the file preferences.sqlite in the data directory,
// or a store kept in memory when the run has no data directory (tests, tools). PlayerPrefs is
// bound to it for the length of the run; it is flushed and unbound when the engine shuts down.
// Keys written without a save of their own (coin counter, odometer, wheel sizes, settings) reach
// the disk at the latest kFlushDelaySeconds of real time after they changed.

#include <memory>

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"

namespace cc {

class PreferencesSystem final : public EngineSystem {
 public:
  static constexpr const char* kFileName = "preferences.sqlite";

  static constexpr double kFlushDelaySeconds = 1.5;
  // After a failed flush the next timed attempt waits this long (explicit saves still try at once).
  static constexpr double kRetryAfterFailureSeconds = 30.0;

  PreferencesSystem();
  ~PreferencesSystem() override;
  void OnFrameEnd() override;

  PreferencesStore& store() { return *store_; }
  bool inMemory() const { return inMemory_; }

 private:
  std::unique_ptr<PreferencesStore> store_;
  bool inMemory_ = false;
  double pendingSince_ = -1;  // real time the unflushed changes were first seen, or -1
  double nextAttemptAt_ = 0;
};

}  // namespace cc
