/*
 * Watches available memory and notifies listeners when it drops below a threshold. The static
 * calls find the current engine's monitor and use its event, so Raise reaches the same listeners
 * as a real drop. OnFrameEnd does the polling with whichever reader is installed.
 */
#include "platform/sdk/low_memory_notification.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/settings.h"

namespace cc {
namespace {

LowMemoryMonitor* Monitor() {
  Engine* engine = Engine::Current();
  return engine != nullptr ? &engine->System<LowMemoryMonitor>() : nullptr;
}

// The whole text must parse: "5s" falls back with a warning, while an empty setting falls back
// silently. Writing the test as !(value >= 0) also rejects NaN.
double SettingNumber(const char* name, double fallback) {
  const std::string text = Settings::Text(name);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= 0) || value > 1e9) {
    if (!text.empty())
      Log::Warning(std::string("Setting ") + name + " = '" + text + "' is not a number of 0 or more; " +
                   std::to_string(fallback) + " is used");
    return fallback;
  }
  return value;
}

}  // namespace

LowMemoryNotification::Token LowMemoryNotification::AddListener(std::function<void()> listener) {
  LowMemoryMonitor* monitor = Monitor();
  return monitor != nullptr ? monitor->notification().Add(std::move(listener)) : 0;
}

void LowMemoryNotification::RemoveListener(Token token) {
  if (LowMemoryMonitor* monitor = Monitor()) monitor->notification().Remove(token);
}

void LowMemoryNotification::Raise() {
  if (LowMemoryMonitor* monitor = Monitor()) monitor->notification().Invoke();
}

LowMemoryMonitor::LowMemoryMonitor() {
  // The default 128 becomes 134217728 bytes. The 1e9 limit in SettingNumber keeps the product well
  // within 64 bits, and 0 turns polling off.
  thresholdBytes_ = static_cast<std::uint64_t>(SettingNumber(kThresholdSetting, 128) * 1024 * 1024);
  pollSeconds_ = std::max(0.1, SettingNumber(kPollSetting, 5));
  Engine* engine = Engine::Current();
  if (engine != nullptr && !engine->options().manualClocks) reader_ = ReadAvailableMemory;
}

void LowMemoryMonitor::OnFrameEnd() {
  Engine* engine = Engine::Current();
  if (!reader_ || engine == nullptr || thresholdBytes_ == 0 || engine->realTime() < nextPoll_) return;
  // Set before reading, so a failed read also waits a full interval.
  nextPoll_ = engine->realTime() + pollSeconds_;
  const std::optional<std::uint64_t> available = reader_();
  if (!available) return;
  const bool low = *available < thresholdBytes_;
  // Notifies on the change, not on the level: at a threshold of 128 MB, readings of 200, 100, 90,
  // 150 and 120 notify at 100 and at 120.
  const bool fell = low && !low_;
  low_ = low;
  if (fell) notification_.Invoke();
}

std::optional<std::uint64_t> LowMemoryMonitor::ReadAvailableMemory() {
  std::ifstream in("/proc/meminfo");
  for (std::string line; std::getline(in, line);) {
    constexpr std::string_view kKey = "MemAvailable:";
    if (line.rfind(kKey, 0) != 0) continue;
    std::size_t at = kKey.size();
    while (at < line.size() && line[at] == ' ') ++at;
    std::uint64_t kilobytes = 0;
    const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), kilobytes);
    // Values above UINT64_MAX / 1024 would overflow in the conversion to bytes below, so they
    // count as unreadable.
    if (error != std::errc() || kilobytes > (UINT64_MAX >> 10)) return std::nullopt;
    (void)end;
    return kilobytes * 1024;
  }
  return std::nullopt;
}

}  // namespace cc
