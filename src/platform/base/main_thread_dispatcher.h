#pragma once
// Hands work from other threads (ad loads, network callbacks) to the main thread: any thread posts,
// the frame loop drains.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace cc {

class MainThreadDispatcher {
 public:
  // Safe from any thread.
  void Post(std::function<void()> action);
  // Runs, on the calling thread and in post order, everything posted before the call; actions
  // posted while it runs wait for the next drain. Returns how many ran.
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace cc
