#pragma once
// Gives every engine run a preferences store: the file preferences.sqlite in the data directory,
// or a store kept in memory when the run has no data directory (tests, tools). PlayerPrefs is
// bound to it for the length of the run; it is flushed and unbound when the engine shuts down.

#include <memory>

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"

namespace cc {

class PreferencesSystem final : public EngineSystem {
 public:
  static constexpr const char* kFileName = "preferences.sqlite";

  PreferencesSystem();
  ~PreferencesSystem() override;

  PreferencesStore& store() { return *store_; }
  bool inMemory() const { return inMemory_; }

 private:
  std::unique_ptr<PreferencesStore> store_;
  bool inMemory_ = false;
};

}  // namespace cc
