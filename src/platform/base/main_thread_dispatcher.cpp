#include "platform/base/main_thread_dispatcher.h"

#include <utility>

namespace cc {

void MainThreadDispatcher::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  // Run without the lock so that an action may post again.
  for (auto& action : batch) action();
  return batch.size();
}

std::size_t MainThreadDispatcher::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace cc
