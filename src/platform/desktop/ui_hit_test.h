#pragma once
// Which drawn UI element the pointer reaches: the topmost one under it that catches presses (a
// control, or a picture that is a raycast target, such as a panel's backdrop). Only a usable
// control on top takes the press; a disabled or covered one, or a panel, takes it from the
// things beneath and does nothing. The window and the headless driver press through this, so a
// test's click meets what a player's click meets.

#include <vector>

#include "platform/base/math.h"
#include "platform/desktop/ui_layout.h"

namespace cc {

struct UiHit {
  int top = -1;      // index of the topmost catching element under the pointer, or -1
  int control = -1;  // the same index when it is a usable control, else -1
  bool overUi = false;  // the UI has the pointer (an element, or a modal overlay anywhere): the game does not
};

// `point` in window pixels from the top-left corner.
UiHit HitTest(const UiFrame& frame, Vector2 point);

// A control the player can use now: interactable, and under no panel that turns input off.
bool UsableControl(const UiDrawItem& item);

}  // namespace cc
