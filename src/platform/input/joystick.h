#pragma once
// An on-screen joystick: the renderer (or a test) moves its handle; the game reads the
// Horizontal and Vertical values, each -1..1, inside the unit circle, zero within the dead zone.

#include "platform/core/component.h"
#include "platform/base/math.h"

namespace cc {

class Joystick : public Component {
 public:
  float deadZone = 0;

  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }
  Vector2 Direction() const { return input_; }

  // The handle's offset from the centre, in handle radii.
  void SetInput(Vector2 offset) {
    if (!(offset.x == offset.x) || !(offset.y == offset.y)) offset = {};
    const float length = offset.Magnitude();
    if (length <= deadZone) {
      input_ = {};
    } else if (length > 1) {
      input_ = offset * (1 / length);
    } else {
      input_ = offset;
    }
  }
  void Release() { input_ = {}; }

 private:
  Vector2 input_;
};

}  // namespace cc
