/*
 * Watches the active player car and moves it to a road point when it has been in trouble for long
 * enough or the player asks for it. Update owns the timer and calls RecoverNow, which can also be
 * called directly. The timer and the recovery count change only after a successful move, so a
 * failed attempt is tried again on the next frame while the trouble lasts.
 */
#include "presentation/car_recovery.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {
namespace {

CarController* PlayerCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

// The car's heading kept flat: yaw only.
Quaternion Upright(const Transform& car) {
  Vector3 forward = car.forward();
  forward.y = 0;
  // The flattened length falls below 0.1 when the nose is within about 6 degrees of vertical, too
  // little to give a steady heading.
  if (forward.Magnitude() < 0.1f) {  // nose straight up or down: use where the roof points
    forward = car.up();
    forward.y = 0;
  }
  if (forward.Magnitude() < 0.1f) forward = Vector3::Forward();
  return Quaternion::LookRotation(forward.Normalized());
}

}  // namespace

bool CarRecovery::InTrouble(const CarController& car) const {
  const Transform& t = car.transform();
  // The up vector's y is the cosine of the tilt, so the default 0.25 means leaning by more than
  // about 75 degrees.
  return t.position().y < fallHeight || t.up().y < overturnedUp;
}

bool CarRecovery::RecoverNow() {
  CarController* car = PlayerCar();
  if (car == nullptr) return false;
  const Vector3 at = car->transform().position();
  Vector3 road;
  // Looked for at street level, so a car that fell far still finds the road above it.
  if (!NavMeshQueries::SamplePosition({at.x, 0, at.z}, roadSearchRadius, road)) {
    const GameObject* fallback = fallbackPoint.get();
    if (fallback == nullptr) {
      Log::Warning("CarRecovery: no road near the car and no fallback point; the car stays where it is");
      return false;
    }
    road = fallback->transform().position();
  }
  const Vector3 target = road + Vector3{0, liftAboveRoad, 0};
  const Quaternion heading = Upright(car->transform());
  if (Rigidbody* body = car->rigidbody()) {
    body->Teleport(target, heading);
    // Without clearing both velocities the car would carry its fall or spin on to the road.
    body->setVelocity({});
    body->setAngularVelocity({});
  } else {
    car->transform().setPosition(target);
    car->transform().setRotation(heading);
  }
  troubleTime_ = 0;
  ++recoveries_;
  Log::Info("CarRecovery: the car is back on the road");
  return true;
}

void CarRecovery::Update() {
  if (Time::timeScale() <= 0) return;  // paused: no reset key, no clock
  CarController* car = PlayerCar();
  if (car == nullptr) return;
  if (Input::GetKeyDown(KeyCode::R) || Input::GetGamepadButtonDown(GamepadButton::North)) {
    RecoverNow();
    return;
  }
  if (!InTrouble(*car)) {
    // Trouble must be unbroken: one good frame starts the count again.
    troubleTime_ = 0;
    return;
  }
  troubleTime_ += Time::deltaTime();
  if (troubleTime_ >= recoveryDelay) RecoverNow();
}

}  // namespace cc
