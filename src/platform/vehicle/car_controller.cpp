/*
 * Drives a car from the fixed physics step: inputs first, then fuel, gearbox and wheels. The order
 * matters, because each stage reads what earlier ones wrote: the gearbox needs the pedals and
 * whether the engine still runs after fuel use, and the wheels need the direction, gear and shift
 * state. Torque, brake, steering and friction leave through the wheel colliders, whose poses the
 * visible wheels copy later in LateUpdate.
 */
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kAutoReverseSpeed = 3;  // km/h below which the brake pedal selects reverse

// NaN and infinity become 0 instead of a limit, so a broken input counts as a released control.
float Sanitize(float value, float min, float max) { return std::isfinite(value) ? Clamp(value, min, max) : 0.0f; }
}  // namespace

void VehicleWheel::LateUpdate() {
  WheelCollider* collider = wheelCollider();
  GameObject* model = wheelModel.get();
  if (collider == nullptr || model == nullptr) return;
  Vector3 position;
  Quaternion rotation;
  collider->GetWorldPose(position, rotation);
  model->transform().SetPositionAndRotation(position, rotation);
}

// This is a magnitude, so it is not negative when the car reverses and it includes vertical
// motion; code that cares which way the car drives looks at direction.
float CarController::speed() const {
  const Rigidbody* body = rigidbody();
  return body != nullptr ? body->velocity().Magnitude() * kMsToKmh : 0.0f;
}

// Packs the set wheels without gaps, in the order front left, front right, rear left, rear right.
// With the front right slot empty, index 1 is the rear left wheel.
CarController::WheelSlots CarController::AssignedWheels() const {
  WheelSlots slots;
  for (const Ref<VehicleWheel>* wheel : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
    if (VehicleWheel* w = wheel->get()) slots.wheels[slots.count++] = w;
  return slots;
}

std::vector<VehicleWheel*> CarController::wheels() const {
  const WheelSlots slots = AssignedWheels();
  return {slots.begin(), slots.end()};
}

bool CarController::anyWheelGrounded() const {
  for (VehicleWheel* wheel : AssignedWheels())
    if (const WheelCollider* collider = wheel->wheelCollider(); collider != nullptr && collider->isGrounded()) return true;
  return false;
}

void CarController::StartEngine() {
  if (useFuelConsumption && fuelTank <= 0) return;  // nothing to burn
  engineRunning = true;
}

void CarController::KillEngine() {
  engineRunning = false;
  engineRPM = 0;
}

// The search runs only if all four slots are empty; a single wheel set beforehand leaves the
// others as they are.
void CarController::Awake() {
  // Unset wheels are taken from the car's wheels by their place: front is +z, left is -x.
  if (!frontLeftWheel && !frontRightWheel && !rearLeftWheel && !rearRightWheel) {
    for (VehicleWheel* wheel : gameObject().GetComponentsInChildren<VehicleWheel>(true)) {
      // Measured in the car's own space, so the car may stand anywhere and face any way. A wheel
      // at x -0.8, z 1.3 becomes the front left one.
      const Vector3 local = transform().InverseTransformPoint(wheel->transform().position());
      Ref<VehicleWheel>& slot = local.z >= 0 ? (local.x < 0 ? frontLeftWheel : frontRightWheel)
                                             : (local.x < 0 ? rearLeftWheel : rearRightWheel);
      // The first wheel found for a corner keeps it.
      if (!slot) slot = wheel;
    }
  }
}

void CarController::OnEnable() { VehicleRegistry::GetOrCreate().Add(*this); }

void CarController::OnDestroy() {
  // Instance is used here and not GetOrCreate, so that destroying a car does not create a registry
  // just to leave it.
  if (VehicleRegistry* registry = VehicleRegistry::Instance()) registry->Remove(*this);
}

void CarController::ReadPlayerInputs() {
  if (externalController) return;  // the values are written from outside
  if (!canControl) {
    throttleInput = brakeInput = steerInput = boostInput = 0;
    // A car without a driver asks for the full handbrake, which DriveWheels applies to the wheels
    // with canHandbrake.
    handbrakeInput = 1;
    return;
  }
  const VehicleInputs& in = VehicleKit::Get().playerInputs();
  throttleInput = Sanitize(in.throttle, 0, 1);
  brakeInput = Sanitize(in.brake, 0, 1);
  steerInput = Sanitize(in.steer, -1, 1);
  handbrakeInput = Sanitize(in.handbrake, 0, 1);
  boostInput = Sanitize(in.boost, 0, 1);
}

void CarController::UpdateFuel(float dt) {
  if (!useFuelConsumption) {
    fuelInput = 1;
    return;
  }
  // The 0.05 burns even with the throttle released: at the default rate of 0.1 that is 0.005
  // litres per second, and 0.105 at full throttle.
  if (engineRunning) fuelTank -= fuelConsumptionRate * (0.05f + throttleInput) * dt;
  fuelTank = Clamp(fuelTank, 0.0f, std::max(fuelTankCapacity, 0.0f));
  fuelInput = fuelTank > 0 ? 1.0f : 0.0f;
  if (fuelTank <= 0 && engineRunning) KillEngine();
}

void CarController::UpdateGearbox(float dt) {
  const float kmh = speed();
  // Reverse is chosen with the brake pedal at a standstill, forward again with the throttle.
  if (!externalController) {
    if (direction == 1 && brakeInput > 0.5f && throttleInput < 0.1f && kmh < kAutoReverseSpeed) direction = -1;
    else if (direction == -1 && throttleInput > 0.1f && kmh < kAutoReverseSpeed) direction = 1;
  }

  float wheelRpm = 0;
  int powered = 0;
  for (VehicleWheel* wheel : AssignedWheels())
    if (const WheelCollider* collider = wheel->canPower ? wheel->wheelCollider() : nullptr) {
      // Absolute values, so wheels turning backwards raise the engine speed too.
      wheelRpm += std::fabs(collider->rpm());
      ++powered;
    }
  if (powered > 0) wheelRpm /= static_cast<float>(powered);
  const int gears = static_cast<int>(gearRatios.size());
  // Both the gear and the ratio list can be changed from outside, so the index is brought into
  // range before use. DriveWheels indexes with it unchecked and relies on this having run in the
  // same step.
  currentGear = gears > 0 ? Clamp(currentGear, 0, gears - 1) : 0;
  const float ratio = direction < 0 ? reverseRatio : (gears > 0 ? gearRatios[static_cast<std::size_t>(currentGear)] : 1.0f);
  // In first gear with the default ratios, wheels at 400 rpm give 400 * 3.4 * 3.6 = 4896 rpm; at a
  // standstill a running engine shows minEngineRPM.
  engineRPM = engineRunning ? Clamp(wheelRpm * ratio * finalDriveRatio, minEngineRPM, maxEngineRPM) : 0.0f;

  if (changingGear) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0) changingGear = false;
  } else if (!externalController && direction == 1 && engineRunning) {
    // By default it shifts up above 5950 rpm and down below 2450. Leaving first at 5950 lands at
    // 5950 * 2.2 / 3.4 = 3850 in second, so the car does not shift straight back; keep that gap
    // when changing ratios or limits.
    if (engineRPM > maxEngineRPM * 0.85f && currentGear < gears - 1) {
      ++currentGear;
      changingGear = true;
      shiftTimer_ = gearShiftingDelay;
    } else if (engineRPM < maxEngineRPM * 0.35f && currentGear > 0) {
      --currentGear;
      changingGear = true;
      shiftTimer_ = gearShiftingDelay;
    }
  }
  if (direction < 0) currentGear = 0;
  clutchInput = changingGear || (throttleInput < 0.05f && kmh < 5) ? 1.0f : 0.0f;
}

void CarController::DriveWheels() {
  const float kmh = speed();
  const int gears = static_cast<int>(gearRatios.size());
  const float ratio = direction < 0 ? reverseRatio : (gears > 0 ? gearRatios[static_cast<std::size_t>(currentGear)] : 1.0f);
  // In reverse the brake pedal drives and the throttle brakes.
  const float pedal = direction < 0 ? brakeInput : throttleInput;
  const float stopping = direction < 0 ? throttleInput : brakeInput;
  const bool limited = direction < 0 ? kmh > maxReverseSpeed : kmh > maxSpeed;
  float torque = 0;
  // Full throttle in first gear gives 350 * 3.4 * 3.6 = 4284 by default, or 2142 for each of two
  // powered wheels. Above the speed limit the drive is cut, but no brake is applied.
  if (engineRunning && fuelInput > 0 && !changingGear && !limited)
    torque = maxEngineTorque * engineTorqueMultiplier * ratio * finalDriveRatio * pedal *
             (boostInput > 0.5f ? boostMultiplier : 1.0f) * static_cast<float>(direction < 0 ? -1 : 1);

  const WheelSlots all = AssignedWheels();
  int poweredCount = 0;
  for (VehicleWheel* wheel : all) poweredCount += wheel->canPower ? 1 : 0;
  const float speedShare = Clamp01(kmh / std::max(maxSpeed, 1.0f));
  // Halfway to the top speed, at 110 of 220 km/h, full steering gives 25 degrees, midway between
  // 40 and 10.
  const float steer = steerInput * Lerp(maxSteerAngle, highSpeedSteerAngle, speedShare);
  // The colliders' own friction is kept because the loop below overwrites it. Multiplying the
  // current value instead would compound the grip: a multiplier of 1.2 would reach 1.44 in the
  // second step.
  if (baseFriction_.size() != all.size()) {
    baseFriction_.clear();
    for (VehicleWheel* wheel : all)
      baseFriction_.push_back(wheel->wheelCollider() != nullptr ? wheel->wheelCollider()->friction : 1.0f);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    VehicleWheel* wheel = all[i];
    WheelCollider* collider = wheel->wheelCollider();
    if (collider == nullptr) continue;
    collider->motorTorque = wheel->canPower && poweredCount > 0 ? torque / static_cast<float>(poweredCount) : 0.0f;
    float brake = wheel->canBrake ? brakeTorque * brakeMultiplier * stopping : 0.0f;
    // The stronger brake wins and they do not add up: both fully on give 5000 by default, not
    // 7500.
    if (wheel->canHandbrake) brake = std::max(brake, handbrakeTorque * handbrakeInput);
    collider->brakeTorque = brake;
    collider->steerAngle = wheel->canSteer ? steer : 0.0f;
    collider->friction = baseFriction_[i] * gripMultiplier;
  }
}

void CarController::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  ReadPlayerInputs();
  UpdateFuel(dt);
  UpdateGearbox(dt);
  DriveWheels();
}

}  // namespace cc
