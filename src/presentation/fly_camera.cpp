/*
 * Flies a camera from mouse and movement axes. The view is rebuilt every active frame from the
 * stored yaw and pitch, so code that wants to turn this camera must set rotationX and rotationY; a
 * rotation written to the transform is overwritten.
 */
#include "presentation/fly_camera.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/input/cursor.h"
#include "platform/input/input.h"

namespace cc {

void FlyCamera::Start() {
  Cursor::setVisible(showCursor);
  Cursor::setLockState(showCursor ? CursorLockMode::None : CursorLockMode::Locked);
}

float FlyCamera::SpeedFactor() const {
  // Shift is tested first and wins when Control is held too.
  if (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift)) return fastMoveFactor;
  if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) return slowMoveFactor;
  return 1;
}

void FlyCamera::Update() {
  // Read before the isActive check, or F could never switch the camera back on.
  if (Input::GetKeyDown(KeyCode::F)) isActive = !isActive;
  if (!isActive) return;

  const float dt = Time::deltaTime();
  // At 90 degrees per second, an axis value of 1 over a 0.02 s frame turns the view by 1.8
  // degrees.
  rotationX += Input::GetAxis("Mouse X") * cameraSensitivity * dt;
  rotationY += Input::GetAxis("Mouse Y") * cameraSensitivity * dt;
  rotationY = std::clamp(rotationY, -90.0f, 90.0f);

  // Yaw about the world's up, then pitch about the turned camera's left.
  Transform& self = transform();
  self.setLocalRotation(Quaternion::AngleAxis(rotationX, Vector3::Up()) *
                        Quaternion::AngleAxis(rotationY, Vector3{-1, 0, 0}));

  const float speed = normalMoveSpeed * SpeedFactor();
  // Movement comes after the turn, so it follows this frame's view.
  Vector3 position = self.position();
  position = position + self.forward() * (speed * Input::GetAxis("Vertical") * dt);
  position = position + self.right() * (speed * Input::GetAxis("Horizontal") * dt);
  if (Input::GetKey(KeyCode::Q)) position = position + self.up() * (climbSpeed * dt);
  if (Input::GetKey(KeyCode::E)) position = position - self.up() * (climbSpeed * dt);
  self.setPosition(position);
}

}  // namespace cc
