#pragma once
// Keyboard and gamepad keys for the courier HUD, so the player need not let go of the wheel:
// Enter or the pad's North button takes the offered order, Backspace or the pad's West button
// declines it or cancels the order under way. They press the HUD's own buttons, which do
// nothing while hidden.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;

class CourierHotkeys : public Component {
 public:
  Ref<Button> accept;
  Ref<Button> decline;
  Ref<Button> cancel;

  void Update() override;
};

}  // namespace cc
