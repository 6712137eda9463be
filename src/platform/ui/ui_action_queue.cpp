#include "platform/ui/ui_action_queue.h"

namespace cc {

void UiActionQueue::OnFrameStart() {
  // Actions posted by listeners while these run wait for the next frame.
  std::vector<std::function<void()>> running;
  running.swap(pending_);
  for (auto& action : running) action();
}

}  // namespace cc
