#pragma once
// While enabled, answers each low-memory notification of the system by freeing the assets
// nothing uses any more.

#include "platform/core/component.h"
#include "platform/sdk/low_memory_notification.h"

namespace cc {

class LowMemoryHandler : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void OnLowMemory();
  LowMemoryNotification::Token subscription_ = 0;
};

}  // namespace cc
