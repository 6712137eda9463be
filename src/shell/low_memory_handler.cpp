/*
 * Logs each low-memory notification and asks the engine to drop unused assets. The handler is
 * static, so it reads no component state.
 */
#include "shell/low_memory_handler.h"

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/sdk/low_memory_notification.h"

namespace cc {

void LowMemoryHandler::Awake() { LowMemoryNotification::AddListenerWhileEnabled(this, &LowMemoryHandler::OnLowMemory); }

void LowMemoryHandler::OnLowMemory() {
  Log::Warning("Low memory warning received! Unloading unused assets...");
  Resources::UnloadUnusedAssets();
}

}  // namespace cc
