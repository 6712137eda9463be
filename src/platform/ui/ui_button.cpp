/*
 * Passes a press on to the click listeners only while the button is usable.
 */
#include "platform/ui/ui_button.h"

namespace cc {

void Button::Click() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace cc
