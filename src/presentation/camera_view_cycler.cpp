/*
 * Steps the car camera round a ring of three views on a key or button press. Next picks the
 * following view and SetView writes it to the camera; Start also goes through SetView, so the
 * camera matches view_ from the outset.
 */
#include "presentation/camera_view_cycler.h"

#include "platform/input/input.h"
#include "platform/vehicle/vehicle_cameras.h"

namespace cc {

void CameraViewCycler::Start() {
  if (!carCamera) carCamera = GetComponent<CarCamera>();
  SetView(view_);
}

void CameraViewCycler::SetView(CameraView view) {
  view_ = view;
  CarCamera* camera = carCamera.get();
  if (camera == nullptr) return;
  camera->bonnetView = view == CameraView::Bonnet;
  // Bonnet leaves distance and height untouched.
  if (view == CameraView::Chase) {
    camera->distance = 6;
    camera->height = 2;
  } else if (view == CameraView::FarChase) {
    camera->distance = 11;
    camera->height = 4;
  }
}

void CameraViewCycler::Next() {
  switch (view_) {
    case CameraView::Chase: SetView(CameraView::FarChase); break;
    case CameraView::FarChase: SetView(CameraView::Bonnet); break;
    case CameraView::Bonnet: SetView(CameraView::Chase); break;
  }
}

void CameraViewCycler::Update() {
  if (Input::GetKeyDown(KeyCode::C) || Input::GetGamepadButtonDown(GamepadButton::East)) Next();
}

}  // namespace cc
