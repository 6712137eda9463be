#pragma once
// Builds a ready car of the vehicle kit from a few measurements: a body with its rigid body and
// box collider, the car controller, four hung wheels with their visible models, the
// customisation applier with its managers, and the car's sounds. Scenes and the car catalogue
// use it for their car models; tests and benchmarks for their cars.

#include <string>

#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_customization.h"

namespace cc {

struct CarBlueprint {
  std::string name = "Car";
  float mass = 1500;
  Vector3 bodySize{1.8f, 0.8f, 4.2f};
  float bodyHeight = 0.8f;   // centre of the body box above the car's origin
  float wheelRadius = 0.35f;
  float wheelBase = 2.6f;    // front to rear axle
  float track = 1.6f;        // left to right wheel
  float wheelHeight = 0.55f; // where the suspension hangs, above the car's origin
  float suspensionDistance = 0.3f;
  bool frontWheelDrive = false;
  Color bodyColor = Color::White();  // the paint it leaves the factory with
  Color wheelColor{0.12f, 0.12f, 0.12f, 1};
  // The glasshouse on top of the body: a glass box under a painted roof. Zero size: none.
  Vector3 cabinSize{0, 0, 0};
  float cabinOffset = 0;  // along the car from the body's centre, forward positive
  Color glassColor{0.16f, 0.2f, 0.26f, 1};
};

// The car object stands at the origin, active; AddCar to the kit's list makes it a model.
// The body and the wheels are drawn as boxes: mesh "car_body" scaled to the body's size, and
// "car_wheel" scaled to the wheel's width and diameter. A cabin is a "car_glass" box with a painted
// "car_roof" on it; the body and the roof each carry a CarBodyPaint.
GameObject* BuildCar(const CarBlueprint& blueprint = {});

// Where the bonnet view's camera rides on a car of this blueprint (car space): over the bonnet,
// just ahead of the glasshouse; on a car whose glasshouse reaches the nose, just ahead of it.
Vector3 BonnetCameraPoint(const CarBlueprint& blueprint);

}  // namespace cc
