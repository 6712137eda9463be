#pragma once
// While enabled, answers each low-memory notification of the system by freeing the assets
// nothing uses any more.

#include "platform/core/component.h"

namespace cc {

class LowMemoryHandler : public Component {
 public:
  void Awake() override;

 private:
  static void OnLowMemory();
};

}  // namespace cc
