#pragma once
// Draws the UI widget models with ImGui inside the desktop window's frame (between the ImGui
// frame start and its render) and posts what the player does with them to the UiActionQueue.
// Widgets with a RectTransform sit at its rectangle; the others are stacked in a column from
// the top-left corner, in drawing order. The pointer reaches only the element the hit test finds
// on top (ImGui is shown no pointer for every other widget), so a covered, disabled or hidden
// control never takes a press. Used by the desktop window and the headless driver.

#include <vector>

#include "platform/core/object.h"
#include "platform/desktop/scene_renderer.h"

namespace cc {

class UiActionQueue;

struct UiPointerState {
  bool overWidget = false;  // the UI has the pointer (or a control is being used): the game does not get the click
  bool typing = false;      // a text box has the keyboard
  ObjectId activated;       // the control a press went to in this frame, if any
};

// What the pointer holds from one frame to the next: the control pressed keeps the pointer
// until the button is released (a slider being dragged over another control stays the slider).
struct UiPointerCapture {
  ObjectId pressed;
};

// `baseFontSize` is the pixel size the window's font was loaded at.
UiPointerState DrawUi(UiActionQueue& actions, UiPointerCapture& capture, const std::vector<SceneLabel>& sceneLabels,
                      float width, float height, float baseFontSize);

}  // namespace cc
