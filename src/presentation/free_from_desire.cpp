/*
 * Flies a rig by joystick and climb slider and turns a camera either towards a target or by drags.
 * Start settles the camera before binding the sliders, since the field of view slider starts from
 * it; the sliders then write into fields that the per-frame steps read. Update moves first and
 * turns afterwards, so with the camera under the rig, tracking aims from the place reached this
 * frame.
 */
#include "presentation/free_from_desire.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect_transform.h"
#include "platform/ui/ui_slider.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

namespace {

float Fraction(float rate) { return std::clamp(Time::deltaTime() * rate, 0.0f, 1.0f); }

// Sets a slider's range and start value and calls `apply` on the component whenever it moves.
template <class Apply>
void Bind(Slider* slider, float low, float high, float start, FreeFromDesire& owner, Apply apply) {
  if (slider == nullptr) return;
  slider->setMinValue(low);
  slider->setMaxValue(high);
  slider->SetValueWithoutNotify(start);
  // Added last, so the setup above does not reach apply.
  slider->onValueChanged.AddListener(&owner, apply);
}

}  // namespace

void FreeFromDesire::Start() {
  if (!mainCamera) mainCamera = Camera::main();
  // Turning uses this stored object, so a camera assigned to mainCamera later gets the slider's
  // field of view but not the rotation.
  if (mainCamera) cameraObject_ = &mainCamera->gameObject();
  BindSliders();
  if (!target) {
    if (auto* car = FindObjectOfType<CarController>()) target = &car->gameObject();
  }
}

void FreeFromDesire::BindSliders() {
  Camera* camera = mainCamera.get();
  Bind(fovSlider.get(), 15, 100, camera != nullptr ? camera->fieldOfView() : 60, *this,
       [](FreeFromDesire& rig, float value) {
         if (Camera* cam = rig.mainCamera.get()) cam->setFieldOfView(value);
       });
  Bind(speedSlider.get(), 1, 20, moveSpeed, *this, [](FreeFromDesire& rig, float value) { rig.moveSpeed = value; });
  Bind(sensitivitySlider.get(), 0.5f, 30, lookSensitivity, *this,
       [](FreeFromDesire& rig, float value) { rig.lookSensitivity = value; });
  Bind(zRotationSlider.get(), -90, 90, 0, *this, [](FreeFromDesire& rig, float value) { rig.zRotation = value; });
}

void FreeFromDesire::Update() {
  Move();
  HeightControl();
  if (trackingEnabled && target) {
    Track();
  } else {
    FreeLook();
  }
}

Transform* FreeFromDesire::CameraTransform() const {
  GameObject* object = cameraObject_.get();
  return object != nullptr ? &object->transform() : nullptr;
}

void FreeFromDesire::Move() {
  Joystick* joystick = moveJoystick.get();
  if (joystick == nullptr) return;
  const Vector3 wanted =
      transform().TransformDirection(Vector3{joystick->Horizontal(), 0, joystick->Vertical()}) * moveSpeed;
  // Eases the velocity rather than the position, so the rig coasts briefly after the stick is let
  // go.
  smoothMove = Vector3::Lerp(smoothMove, wanted, Fraction(moveSmoothness));
  transform().setPosition(transform().position() + smoothMove * Time::deltaTime());
}

void FreeFromDesire::HeightControl() {
  // A rig without a climb slider simply does not climb.
  Slider* height = Height.get();
  if (height == nullptr) return;
  const float value = height->value();
  if (std::abs(value) > 0.05f) transform().setPosition(transform().position() + Vector3::Up() * (value * Time::deltaTime()));
}

void FreeFromDesire::Track() {
  Transform* camera = CameraTransform();
  if (camera == nullptr) return;
  const Vector3 toTarget = target->transform().position() - camera->position();
  // At the target itself there is no direction to look in, so the view stays.
  if (toTarget.Magnitude() <= 1e-5f) return;
  const Quaternion look = Quaternion::LookRotation(toTarget.Normalized(), Vector3::Up());
  camera->setRotation(Quaternion::Lerp(camera->rotation(), look, Fraction(trackingSmoothness)));
}

void FreeFromDesire::FreeLook() {
  if (!lookArea) return;
  // Every canvas is drawn in screen space, so the look area's rectangle is tested in screen
  // pixels whichever camera its canvas names.
  Vector2 delta;
  bool turned = false;
  if (Input::GetMouseButton(0) && lookArea->ContainsScreenPoint(Input::mousePosition())) {
    delta = Input::mousePositionDelta() * (lookSensitivity * 0.1f);
    turned = true;
  }
  for (const Touch& touch : Input::touches()) {
    if (!lookArea->ContainsScreenPoint(touch.position)) continue;
    delta = touch.deltaPosition * (lookSensitivity * 0.05f);  // a touch wins over the mouse
    turned = true;
    break;
  }
  if (turned) {
    rotation.x += delta.x;
    // Held short of straight up and down. At sensitivity 2 a 100-pixel mouse drag turns 20
    // degrees, a touch drag 10.
    rotation.y = std::clamp(rotation.y - delta.y, -89.0f, 89.0f);
  }
  // Written even without a drag, so a new roll shows at once.
  if (Transform* camera = CameraTransform()) camera->setRotation(Quaternion::Euler(rotation.y, rotation.x, zRotation));
}

void FreeFromDesire::ToggleTracking(bool isOn) {
  trackingEnabled = isOn;
  if (isOn) return;
  // Free look goes on from where tracking left the view.
  if (Transform* camera = CameraTransform()) {
    const Vector3 euler = camera->eulerAngles();
    rotation.x = euler.y;
    // An angle of 350 becomes -10, which fits the pitch clamp; left at 350, the next drag would
    // jump to 89.
    rotation.y = euler.x > 180 ? euler.x - 360 : euler.x;
  }
}

}  // namespace cc
