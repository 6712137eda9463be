#pragma once
// A panel shown over the rest of the screen: an ad, a form, the tutorial, the pause menu, a
// question. A modal one takes all input while it shows: nothing drawn beneath it can be pressed
// and the game does not get the pointer. Esc (and the gamepad's back) closes the overlay on top
// before anything else hears the key: it presses the overlay's close button, or runs `onClose`;
// an overlay with neither keeps the key from the game and stays.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_event.h"

namespace cc {

class Button;

class UiOverlay : public Component {
 public:
  bool modal = true;
  Ref<Button> closeButton;
  UiEvent<> onClose;

  // What Esc does to this overlay.
  void Close();
};

// The overlay shows: active, and not faded out or let through by a canvas group above it.
bool OverlayShown(const UiOverlay& overlay);

// The overlay drawn on top of all others that show now, or none.
UiOverlay* TopmostOverlay();

}  // namespace cc
