#pragma once
// The touch free camera: an on-screen joystick moves the rig, drags inside a look area turn the
// camera, sliders set field of view, speed, look sensitivity, roll and climb, and a toggle makes
// the camera follow a target (the player's car unless told otherwise).

#include "platform/base/math.h"
#include "platform/core/component.h"

namespace cc {

class Camera;
class Joystick;
class RectTransform;
class Slider;

class FreeFromDesire : public Component {
 public:
  Ref<Camera> mainCamera;  // empty: the scene's main camera
  Ref<Joystick> moveJoystick;
  Ref<Slider> fovSlider;
  Ref<Slider> speedSlider;
  Ref<Slider> sensitivitySlider;
  Ref<Slider> zRotationSlider;
  Ref<Slider> Height;  // climb rate: positive raises, negative lowers
  Ref<RectTransform> lookArea;
  Ref<Camera> uiCamera;  // the UI canvas's camera when the canvas names none
  Ref<GameObject> target;  // empty: any car of the vehicle kit in the scene
  float trackingSmoothness = 5;
  bool trackingEnabled = false;
  float moveSpeed = 5;
  float lookSensitivity = 2;
  float moveSmoothness = 8;

  Vector2 rotation;  // yaw (x) and pitch (y), degrees
  Vector3 smoothMove;
  float zRotation = 0;

  void ToggleTracking(bool isOn);
  void HeightControl();

  void Start() override;
  void Update() override;

 private:
  void BindSliders();
  void Move();
  void Track();
  void FreeLook();
  Transform* CameraTransform() const;

  Ref<GameObject> cameraObject_;
};

}  // namespace cc
