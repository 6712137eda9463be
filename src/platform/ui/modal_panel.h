#pragma once
// A panel that asks or tells the player something over the rest of the screen (the tutorial, a
// reminder, the online room form, "quit the game?"): a modal overlay on a canvas of its own that
// scales with the window, a shade over everything beneath it, and an opaque window at the
// centre that holds its texts and controls (placed from the window's centre).

#include "platform/base/math.h"
#include "platform/core/game_object.h"

namespace cc {

class Button;

struct ModalPanelStyle {
  Vector2 size{560, 240};  // the window, in pixels of the 1280 x 720 layout
  Color colour{0.93f, 0.94f, 0.9f, 1};
  int sortingOrder = 20;
};

// Makes `root` the overlay and answers its window. `root` may sit inside another canvas: it is
// still drawn at its own sorting order, over that canvas's controls.
GameObject* MakeModalPanel(GameObject& root, const ModalPanelStyle& style);
// The button Esc and the gamepad's back press while the panel is on top.
void SetModalClose(GameObject& root, Button* button);

}  // namespace cc
