#pragma once
// One line on the settings screen when the computer has no sound device: the game then runs
// silent, and the volume slider would otherwise seem broken.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class AudioDeviceNotice : public Component {
 public:
  Ref<GameObject> notice;  // shown only without a device
  void Start() override;
};

}  // namespace cc
