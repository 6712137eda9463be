#pragma once
// The system's low-memory notification. A platform system polls the memory the machine has
// available and raises the notification, on the main thread, when it falls under the
// installation's threshold (`memory.lowThresholdMegabytes`, polled every
// `memory.pollSeconds` of real time); it is raised again only after memory has recovered.
// Runs on hand-driven clocks poll only a reader the test installs; tests may also raise it.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/base/event.h"
#include "platform/core/engine.h"

namespace cc {

class LowMemoryNotification {
 public:
  using Token = Event<>::Token;
  static Token AddListener(std::function<void()> listener);
  static void RemoveListener(Token token);
  // Heard while `owner` is active and enabled, until it goes (Event::AddListenerWhileEnabled).
  template <class Owner, class Callable>
  static void AddListenerWhileEnabled(Owner* owner, Callable&& callable);
  static void Raise();
};

class LowMemoryMonitor final : public EngineSystem {
 public:
  static constexpr const char* kThresholdSetting = "memory.lowThresholdMegabytes";
  static constexpr const char* kPollSetting = "memory.pollSeconds";
  // Available memory in bytes, or none when it cannot be read.
  using Reader = std::function<std::optional<std::uint64_t>()>;

  LowMemoryMonitor();
  void OnFrameEnd() override;

  void setReader(Reader reader) { reader_ = std::move(reader); }
  Event<>& notification() { return notification_; }
  // MemAvailable of /proc/meminfo.
  [[nodiscard]] static std::optional<std::uint64_t> ReadAvailableMemory();

 private:
  Event<> notification_;
  Reader reader_;
  std::uint64_t thresholdBytes_ = 0;
  double pollSeconds_ = 5;
  double nextPoll_ = 0;
  bool low_ = false;
};

template <class Owner, class Callable>
void LowMemoryNotification::AddListenerWhileEnabled(Owner* owner, Callable&& callable) {
  if (Engine* engine = Engine::Current())
    engine->System<LowMemoryMonitor>().notification().AddListenerWhileEnabled(owner, std::forward<Callable>(callable));
}

}  // namespace cc
