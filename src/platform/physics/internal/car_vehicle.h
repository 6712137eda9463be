// A car's step on Bullet's raycast vehicle: suspension, grip and wheel turning.
#pragma once

#include "platform/physics/internal/wheel_rays.h"

namespace cc {

namespace physics_detail {

// A car's step: where each wheel meets the ground, the springs' push, the tyres' grip and how
// far each wheel turned. The wheels' shown poses are not made here: a wheel collider makes its
// own when a frame asks for it, at most once a step. (Nor is the library's km/h reading kept:
// the game reads the body's velocity.)
struct CarVehicle final : btRaycastVehicle {
  CarVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, VehicleRaycaster* raycaster)
      : btRaycastVehicle(tuning, chassis, raycaster), raycaster_(raycaster) {}

  void updateVehicle(btScalar step) override;

 private:
  // The space every wheel's ray sweeps this step (each from its hub down its travel and radius),
  // a little wider, so the raycaster looks up what lies there once for the four.
  void GatherAlongRays();

  VehicleRaycaster* raycaster_;
};

}  // namespace physics_detail

}  // namespace cc
