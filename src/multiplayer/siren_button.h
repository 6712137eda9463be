#pragma once
// The screen button that switches the player's own car's light bar to its next mode.

#include "platform/core/component.h"

namespace cc {

class SirenButton : public Component {
 public:
  void ClickSirenButton();
};

}  // namespace cc
