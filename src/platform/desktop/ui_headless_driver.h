#pragma once
// Runs the window's UI pass without a window or OpenGL, with a scripted pointer and keyboard,
// so tests can press the drawn buttons and type into the drawn fields the way a player does.
// Each Frame() draws every canvas once and posts the player's actions to the UiActionQueue;
// they reach the widgets at the engine's next frame.

#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/desktop/ui_renderer.h"

namespace cc {

class UiHeadlessDriver {
 public:
  UiHeadlessDriver(float width = 1280, float height = 720);
  ~UiHeadlessDriver();
  UiHeadlessDriver(const UiHeadlessDriver&) = delete;
  UiHeadlessDriver& operator=(const UiHeadlessDriver&) = delete;

  // Pointer in window pixels from the top-left corner; `down` holds the left button.
  void SetPointer(Vector2 position, bool down);
  // Text typed before the next frame (UTF-8).
  void Type(const std::string& utf8);
  // Enter pressed (and released) over the next two frames.
  void PressEnter();
  UiPointerState Frame();
  // A full press and release at a point (three frames: hover, press, release), through the same
  // hit test as the window's pointer; `activated` names the control the press went to.
  UiPointerState Click(Vector2 position);
  // The mouse wheel turned by `notches` (negative: towards the player) at a point, for one frame.
  UiPointerState Wheel(Vector2 position, float notches);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cc
