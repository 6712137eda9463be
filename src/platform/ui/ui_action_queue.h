#pragma once
// What the player did to the UI in the window (a press, a drag, typing), held until the next
// frame starts and then handed to the widgets, so the game's listeners run inside the frame
// like every other game code. Each action checks its own widget handle: a widget destroyed in
// between is simply skipped.

#include <functional>
#include <vector>

#include "platform/core/engine.h"

namespace cc {

class UiActionQueue : public EngineSystem {
 public:
  void Post(std::function<void()> action) { pending_.push_back(std::move(action)); }
  std::size_t pendingCount() const { return pending_.size(); }

  void OnFrameStart() override;

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace cc
