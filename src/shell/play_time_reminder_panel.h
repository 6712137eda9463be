#pragma once
// The half-hour play reminder's panel: its button closes it and starts the next half hour.

#include "platform/core/component.h"

namespace cc {

class Button;

class PlayTimeReminderPanel final : public Component {
 public:
  Ref<Button> okButton;
  void Start() override;
  void Close();
};

}  // namespace cc
