#pragma once
// Small pieces every scene set-up uses: child objects, labels, buttons and the scene's progress
// manager with the record a first run starts from.

#include <string>

#include "platform/core/game_object.h"
#include "platform/base/math.h"

namespace cc {

class Button;
class Manager;
class RectTransform;
class Text;
struct Datas;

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

// The record a first run starts from: the showroom's cars with their prices and names.
Datas ConfiguredRecord();
// Every scene that needs the save record carries one of these, created first in the scene so that
// the record is loaded before anything else of the scene reads it.
Manager* AddProgressManager(std::string name = "Manager");
// A camera tagged as the main one and a sun, so that the scene's objects are drawn lit.
GameObject* AddCameraAndSun(Vector3 cameraPosition, Vector3 lookAt);

}  // namespace cc
