#pragma once
// A keyboard-and-mouse fly-through camera: the mouse turns it, the movement keys fly it, Q and E
// climb and sink, Shift speeds up, Control slows down, F switches it off and on.

#include "platform/core/component.h"

namespace cc {

class FlyCamera : public Component {
 public:
  float cameraSensitivity = 90;  // degrees per second per unit of mouse axis
  float climbSpeed = 4;
  float normalMoveSpeed = 10;
  float slowMoveFactor = 0.25f;
  float fastMoveFactor = 3;
  bool showCursor = true;

  float rotationX = 0;  // yaw, degrees
  float rotationY = 0;  // pitch, degrees
  bool isActive = true;

  void Start() override;
  void Update() override;

 private:
  float SpeedFactor() const;
};

}  // namespace cc
