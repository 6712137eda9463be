#pragma once
// Presses a control by its object's name the way a player does: a click at the centre of where
// the window draws it, through the window's own hit test, so whatever lies on top of it gets
// the click. For scripted sessions and tests of screens; the press reaches the control at the
// engine's next frame.

#include <string>
#include <string_view>

#include "platform/ui/ui_rect_transform.h"

namespace cc {

struct UiPress {
  bool drawn = false;    // a control of that name is drawn now
  bool reached = false;  // the click went to it
  ScreenRect at;         // where it is drawn (window pixels from the top-left corner)
  std::string wentTo;    // the object the click went to instead ("nothing" when none)
};

[[nodiscard]] UiPress PressDrawnControl(std::string_view name);

}  // namespace cc
