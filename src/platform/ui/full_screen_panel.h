#pragma once
// A panel over the whole screen, above every scene canvas: loading screens, test ads and the
// ad SDK's forms. It is a modal overlay: its backdrop follows the screen size and takes every
// press, so the UI below cannot be used while it shows, and Esc presses its close button (or,
// without one, does nothing). Texts and controls are placed from the screen's centre.

#include <string>

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace cc {

class Button;
class Image;
class Slider;
class Text;

class FullScreenPanel : public Component {
 public:
  static constexpr int kSortingOrder = 1000;  // above the scenes' own canvases

  // A new panel object with its canvas and backdrop, in the active scene (or the one being built).
  static FullScreenPanel* Create(std::string name, Color backdrop, int sortingOrder = kSortingOrder);

  // Offsets are in units of the 1280 x 720 layout from the screen's centre, y up: the panel
  // scales with the window like the screens under it.
  Text* AddText(std::string name, std::string text, Vector2 offset, Vector2 size, int fontSize,
                Color color = Color::White());
  Button* AddButton(std::string name, std::string caption, Vector2 offset, Vector2 size = {280, 56},
                    Color tint = {0.16f, 0.45f, 0.85f, 1});
  Slider* AddSlider(std::string name, Vector2 offset, Vector2 size);
  // The button Esc and the gamepad's back press.
  void SetCloseButton(Button* button);

  // Keeps the backdrop over the whole screen.
  void Update() override { Fit(); }
  void Fit();

 private:
  GameObject* AddPlaced(std::string name, Vector2 offset, Vector2 size);
};

}  // namespace cc
