#pragma once
// Small pieces for building objects and screens in code: child objects, labels, buttons, and
// placing or pinning a UI element's rectangle.

#include <string>

#include "platform/base/math.h"
#include "platform/core/game_object.h"

namespace cc {

class Button;
class RectTransform;
class Text;

inline constexpr int kLabelFontSize = 22;  // readable at 1280 x 720

GameObject* Child(GameObject& parent, std::string name);
Text* AddText(GameObject& parent, std::string name, std::string initial, int fontSize = kLabelFontSize);
// A button with a caption label below it.
Button* AddButton(GameObject& parent, std::string name, std::string caption);

// Places a UI element at `at` (its pivot's position, in pixels of the 1280 x 720 layout, from the
// parent element or the screen's lower-left corner) with the given size; reuses its rect if any.
RectTransform* Place(GameObject& object, Vector2 at, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
// Pins a UI element to an anchor of its parent (or the screen), so it keeps to that edge or corner.
RectTransform* Pin(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 offset, Vector2 size);

}  // namespace cc
