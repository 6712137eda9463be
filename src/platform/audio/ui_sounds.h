#pragma once
// The UI's own sounds for the run: a click when the player presses a button or a toggle. Plays
// straight through the sound device (silently without one) at the master volume.

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

namespace cc {

class UiSounds : public EngineSystem {
 public:
  // The click, on the engine of this thread; nothing without one.
  static void Click();
  int clickCount() const { return clicks_; }

  void OnFrameEnd() override;  // lets finished clicks go

 private:
  struct Playing {
    std::uint32_t voice;
    double endsAt;
  };
  std::vector<Playing> playing_;
  int clicks_ = 0;
};

}  // namespace cc
