/*
 * Switches the player between the car camera, a fly camera and a touch-driven rig, with V stepping
 * through them in that order and back to the car. Show makes every switch: it reads the outgoing
 * camera's pose, swaps the active objects, passes the pose on, holds or frees the car and updates
 * culling and caption.
 */
#include "presentation/free_camera_mode.h"

#include "platform/input/input.h"
#include "presentation/fly_camera.h"
#include "presentation/free_from_desire.h"
#include "presentation/global_distance_culling.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/ui/localization.h"

namespace cc {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

std::string FreeCameraMode::Caption(View view) {
  switch (view) {
    case View::Car: return Translate("camera.car");
    case View::Fly: return Translate("camera.fly");
    case View::Touch: return Translate("camera.free");
  }
  return {};
}

void FreeCameraMode::Start() { Show(View::Car); }

void FreeCameraMode::Update() {
  if (Input::GetKeyDown(KeyCode::V)) Cycle();
}

void FreeCameraMode::Cycle() {
  switch (view_) {
    case View::Car: Show(View::Fly); break;
    case View::Fly: Show(View::Touch); break;
    case View::Touch: Show(View::Car); break;
  }
}

// The car's case leaves the switch for the shared return, so an unexpected value also gets the car
// camera.
const Ref<GameObject>& FreeCameraMode::Eye(View view) const {
  switch (view) {
    case View::Fly: return flyCamera;
    case View::Touch: return touchRig;
    case View::Car: break;
  }
  return carCamera;
}

void FreeCameraMode::Show(View view) {
  // The next camera starts where the last one was and looks the same way round, so the player
  // keeps their bearings.
  const GameObject* from = Eye(view_).get();
  const Vector3 position = from != nullptr ? from->transform().position() : Vector3{};
  const float heading = from != nullptr ? from->transform().eulerAngles().y : 0;
  // Set only after the pose is read, because Eye(view_) above must still name the outgoing camera.
  view_ = view;
  SetActive(flyCamera, view == View::Fly);
  SetActive(touchRig, view == View::Touch);
  SetActive(touchControls, view == View::Touch);
  SetActive(carCamera, view == View::Car);
  // Nothing is carried over on the way back to the car view, whose camera is not repositioned
  // here.
  if (view != View::Car && from != nullptr) {
    if (GameObject* to = Eye(view).get()) {
      to->transform().setPosition(position);
      if (auto* fly = to->GetComponent<FlyCamera>()) {
        // Only the heading is kept; the pitch starts level. Both go into the component's own angle
        // fields rather than the transform.
        fly->rotationX = heading;
        fly->rotationY = 0;
      }
      if (auto* rig = to->GetComponent<FreeFromDesire>()) rig->rotation = {heading, 0};
    }
  }
  HoldCar(view != View::Car);
  if (GlobalDistanceCulling* c = culling.get()) c->player = Eye(view);
  if (Text* text = caption.get()) text->text = Caption(view);
}

// Holding takes control away, clears throttle and steering so no earlier input lingers, and pulls
// the handbrake fully; letting go returns control with the handbrake off. Without a player car
// nothing happens.
void FreeCameraMode::HoldCar(bool hold) {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (car == nullptr) return;
  car->SetCanControl(!hold);
  car->throttleInput = 0;
  car->steerInput = 0;
  car->handbrakeInput = hold ? 1.0f : 0.0f;
}

}  // namespace cc
