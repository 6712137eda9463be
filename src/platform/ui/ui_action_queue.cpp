#include "platform/ui/ui_action_queue.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace cc {

void UiActionQueue::OnFrameStart() {
  // Actions posted by listeners while these run wait for the next frame.
  std::vector<std::function<void()>> running;
  running.swap(pending_);
  for (auto& action : running) {
    // One failing listener costs only its own press; the other actions still run.
    try {
      action();
    } catch (const std::exception& error) {
      Log::Error(std::string("Exception in a UI action: ") + error.what());
    } catch (...) {
      Log::Error("Exception in a UI action: an unknown error");
    }
  }
}

}  // namespace cc
