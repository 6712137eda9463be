#pragma once
// A push button: `Click()` is what the renderer (or a test) calls when the player presses it.

#include "platform/ui/ui_event.h"
#include "platform/ui/ui_selectable.h"

namespace cc {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Raises onClick, unless the button is not usable now (not interactable, inactive, disabled).
  void Click();
};

}  // namespace cc
