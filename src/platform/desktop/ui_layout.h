#pragma once
// Which UI widgets the window draws this frame, in what order and where: the active root
// canvases by sorting order (then creation order), each one's active widgets depth first in
// hierarchy order. A button's or toggle's text (and an image on its object) becomes part of
// it instead of a widget of its own, and so do the texts inside an input field or drop-down.
// A placed raycast-target image over the whole screen takes the presses of everything drawn
// before it (a loading screen or a full-screen ad over the menu), and so does a modal overlay
// (UiOverlay) wherever it sits.
// Kept apart from the drawing so the rules are tested without a window.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/ui/ui_rect_transform.h"

namespace cc {

class Text;

enum class UiWidgetKind { Text, Button, InputField, Slider, Toggle, Dropdown, Image, Joystick, ColorPicker };

struct UiDrawItem {
  UiWidgetKind kind = UiWidgetKind::Text;
  Component* widget = nullptr;
  int canvas = 0;              // position of the widget's canvas in the drawing order
  bool placed = false;         // the object has a RectTransform
  bool stacked = false;        // no RectTransform: the window gave it the next place in its column
  ScreenRect rect;             // when placed or stacked: window pixels, measured from the TOP-left corner
  float alpha = 1;             // opacity of the enclosing canvas groups
  bool clipped = false;        // inside a scrolling list: drawn only within `clip`
  ScreenRect clip;             // window pixels from the top-left corner, like `rect`
  float scale = 1;             // the canvas's scale factor: font sizes grow and shrink with it
  bool takesInput = true;      // no enclosing canvas group turns touches off
  std::string label;           // buttons / toggles: their text; input fields: the placeholder
  const Text* labelText = nullptr;  // where the label came from (its size and colour)
  bool tinted = false;         // an image on a button's object gives the button its colour
  Color tint;
};

// A list's rectangle in window pixels from the top-left corner, for scrolling it.
struct UiScrollArea {
  class VerticalList* list = nullptr;
  ScreenRect rect;
};
std::vector<UiScrollArea> CollectUiScrollAreas(int screenHeight);

// Every widget to draw now; `screenHeight` turns the RectTransform's bottom-up screen position
// into window coordinates.
std::vector<UiDrawItem> CollectUiDrawItems(int screenHeight);

struct UiFrame {
  std::vector<UiDrawItem> items;
  bool modalShown = false;  // a modal overlay shows: the pointer belongs to the UI wherever it is
};
UiFrame CollectUiFrame(int screenHeight);

}  // namespace cc
