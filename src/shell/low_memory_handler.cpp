/*
 * Ties the low-memory subscription to the enabled state: OnEnable adds the listener and OnDisable
 * removes it by its token. The callback is static, so it uses no instance data.
 */
#include "shell/low_memory_handler.h"

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace cc {

void LowMemoryHandler::OnEnable() { subscription_ = LowMemoryNotification::AddListener(&LowMemoryHandler::OnLowMemory); }

void LowMemoryHandler::OnDisable() {
  LowMemoryNotification::RemoveListener(subscription_);
  subscription_ = 0;
}

void LowMemoryHandler::OnLowMemory() {
  Log::Warning("Low memory warning received! Unloading unused assets...");
  Resources::UnloadUnusedAssets();
}

}  // namespace cc
