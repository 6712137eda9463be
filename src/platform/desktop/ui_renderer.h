#pragma once
// Draws the UI widget models with ImGui inside the desktop window's frame (between the ImGui
// frame start and its render) and posts what the player does with them to the UiActionQueue.
// Widgets with a RectTransform sit at its rectangle; the others are stacked in a column from
// the top-left corner, in drawing order. Used by the desktop window only.

#include <vector>

#include "platform/desktop/scene_renderer.h"

namespace cc {

class UiActionQueue;

struct UiPointerState {
  bool overWidget = false;  // the pointer is on a control (or one is being used): the game does not get the click
  bool typing = false;      // a text box has the keyboard
};

// `baseFontSize` is the pixel size the window's font was loaded at.
UiPointerState DrawUi(UiActionQueue& actions, const std::vector<SceneLabel>& sceneLabels, float width, float height,
                      float baseFontSize);

}  // namespace cc
