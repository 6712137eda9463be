#include "platform/vehicle/car_performance.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace cc {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;
constexpr float kSixtyKmh = 60 / 3.6f;
// Pulling away loses time to wheelspin, the springs settling and the gear change before 60:
// the engine is made this much stronger than the plain mass times acceleration asks.
constexpr float kLaunchLoss = 1.25f;
// The top gear keeps this much pull in hand over the resistances at the top speed, so the car
// gets there in a fair time rather than creeping up to it.
constexpr float kTopGearReserve = 1.35f;
}  // namespace

void ApplyDrivePerformance(CarController& car, const DrivePerformance& performance) {
  const Rigidbody* body = car.rigidbody();
  float radius = 0;
  int count = 0;
  for (VehicleWheel* wheel : car.wheels())
    if (const WheelCollider* collider = wheel->wheelCollider()) {
      radius += collider->radius();
      ++count;
    }
  if (body == nullptr || count == 0 || !(performance.topSpeed > 0) || !(performance.zeroToSixty > 0) ||
      car.gearRatios.empty()) {
    Log::Warning("CarPerformance: " + car.gameObject().name() + " has no body, wheels or gears to set up");
    return;
  }
  radius /= static_cast<float>(count);
  const float mass = body->mass();
  const float rolling = car.rollingResistance * mass * kGravity;
  auto resistance = [&](float ms) { return rolling + 0.5f * kAirDensity * car.dragArea * ms * ms; };

  // First gear carries the car to 60: its pull sets the engine's torque.
  const float launchForce = mass * kSixtyKmh / performance.zeroToSixty * kLaunchLoss + resistance(kSixtyKmh / 2);
  const float firstRatio = car.gearRatios.front();
  car.maxEngineTorque = launchForce * radius / (firstRatio * car.finalDriveRatio);
  car.maxSpeed = performance.topSpeed;

  // The top gear still pulls past the resistances at the top speed; the gears between step evenly.
  const float topForce = resistance(performance.topSpeed / 3.6f) * kTopGearReserve;
  const float topRatio = std::min(topForce * radius / (car.maxEngineTorque * car.finalDriveRatio), firstRatio * 0.8f);
  const std::size_t gears = car.gearRatios.size();
  for (std::size_t i = 1; i < gears; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(gears - 1);
    car.gearRatios[i] = firstRatio * std::pow(topRatio / firstRatio, share);
  }
}

}  // namespace cc
