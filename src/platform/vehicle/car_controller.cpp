#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {
constexpr float kMsToKmh = 3.6f;
constexpr float kStandingKmh = 0.8f;  // slower than this the car counts as standing
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;  // kg/m³
// A dry engine still turns with the wheels in gear: it drags the car down to a stop (share of weight).
constexpr float kDeadEngineDrag = 0.1f;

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

float CarController::speed() const {
  const Rigidbody* body = rigidbody();
  if (body == nullptr) return 0.0f;
  // Along the road only: a car resting on its springs carries a step's worth of the springs'
  // upward push in its velocity, which is no speed.
  const Vector3 velocity = body->velocity();
  const Vector3 up = transform().up();
  return (velocity - up * Vector3::Dot(velocity, up)).Magnitude() * kMsToKmh;
}

float CarController::forwardSpeed() const {
  const Rigidbody* body = rigidbody();
  return body != nullptr ? Vector3::Dot(body->velocity(), transform().forward()) * kMsToKmh : 0.0f;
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
    outOfFuel_ = false;
    return;
  }
  const float capacity = std::isfinite(fuelTankCapacity) ? std::max(fuelTankCapacity, 0.0f) : 0.0f;
  if (engineRunning) {
    const float kilometres = speed() / kMsToKmh * dt / 1000;
    const float load = 0.5f + 0.5f * throttleInput;
    fuelTank -= std::max(fuelIdleRate, 0.0f) * dt + std::max(fuelPerKilometre, 0.0f) * kilometres * load;
  }
  fuelTank = std::isfinite(fuelTank) ? Clamp(fuelTank, 0.0f, capacity) : 0.0f;
  fuelInput = fuelTank > 0 ? 1.0f : 0.0f;
  if (fuelTank <= 0 && engineRunning) {
    KillEngine();
    outOfFuel_ = true;
  } else if (fuelTank > 0 && outOfFuel_) {
    outOfFuel_ = false;  // refilled: the engine that died of thirst starts again
    StartEngine();
  }
}

// The brake pedal slows the car to a stop and, held there for a moment, selects reverse; in
// reverse the throttle does the same the other way.
void CarController::ChooseDirection(float kmh, float dt) {
  if (externalController) return;
  const bool wantsOtherWay = direction == 1 ? brakeInput > 0.5f && throttleInput < 0.1f
                                            : throttleInput > 0.5f && brakeInput < 0.1f;
  if (!wantsOtherWay || kmh >= kStandingKmh) {
    directionTimer_ = 0;
    return;
  }
  directionTimer_ += dt;
  if (directionTimer_ < directionChangeDelay) return;
  direction = -direction;
  directionTimer_ = 0;
}

void CarController::UpdateGearbox(float dt) {
  const float kmh = speed();
  ChooseDirection(kmh, dt);

  float wheelRpm = 0;
  int powered = 0;
  for (VehicleWheel* wheel : AssignedWheels())
    if (const WheelCollider* collider = wheel->canPower ? wheel->wheelCollider() : nullptr) {
      wheelRpm += std::fabs(collider->rpm());
      ++powered;
    }
  if (powered > 0) wheelRpm /= static_cast<float>(powered);
  const int gears = static_cast<int>(gearRatios.size());
  currentGear = gears > 0 ? Clamp(currentGear, 0, gears - 1) : 0;
  const float ratio = direction < 0 ? reverseRatio : (gears > 0 ? gearRatios[static_cast<std::size_t>(currentGear)] : 1.0f);
  engineRPM = engineRunning ? Clamp(wheelRpm * ratio * finalDriveRatio, minEngineRPM, maxEngineRPM) : 0.0f;

  if (changingGear) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0) changingGear = false;
  } else if (!externalController && direction == 1 && engineRunning) {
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
  const float gearing = ratio * finalDriveRatio;
  // In reverse the brake pedal drives and the throttle brakes.
  const float pedal = direction < 0 ? brakeInput : throttleInput;
  const float stopping = direction < 0 ? throttleInput : brakeInput;
  // The drive fades over the last few km/h below the top speed instead of cutting out there.
  const float top = direction < 0 ? maxReverseSpeed : maxSpeed;
  const float fade = Clamp01((top - kmh) / std::max(top * 0.03f, 1.5f));
  float torque = 0;
  if (engineRunning && fuelInput > 0 && !changingGear)
    torque = maxEngineTorque * engineTorqueMultiplier * gearing * pedal * fade *
             (boostInput > 0.5f ? boostMultiplier : 1.0f) * static_cast<float>(direction < 0 ? -1 : 1);
  // With the pedal released and a gear engaged the engine holds the car back, harder at high revs.
  const bool engaged = engineRunning && clutchInput < 0.5f && !changingGear;
  const float engineBrake = engaged && pedal < 0.05f
                                ? std::max(engineBrakeShare * maxEngineTorque, 0.0f) * gearing *
                                      Clamp01(engineRPM / std::max(maxEngineRPM, 1.0f))
                                : 0.0f;
  const bool holding = kmh < kStandingKmh && pedal < 0.05f;
  holdForce_ = 0;

  const WheelSlots all = AssignedWheels();
  int poweredCount = 0;
  for (VehicleWheel* wheel : all) poweredCount += wheel->canPower ? 1 : 0;
  const Rigidbody* body = rigidbody();
  const float weight = body != nullptr ? body->mass() * kGravity : 0.0f;
  const float rollingForce = all.size() > 0 ? std::max(rollingResistance, 0.0f) * weight / static_cast<float>(all.size()) : 0.0f;
  const float speedShare = Clamp01(kmh / std::max(maxSpeed, 1.0f));
  const float steer = steerInput * Lerp(maxSteerAngle, highSpeedSteerAngle, speedShare);
  if (baseFriction_.size() != all.size()) {
    baseFriction_.clear();
    for (VehicleWheel* wheel : all)
      baseFriction_.push_back(wheel->wheelCollider() != nullptr ? wheel->wheelCollider()->friction : 1.0f);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    VehicleWheel* wheel = all[i];
    WheelCollider* collider = wheel->wheelCollider();
    if (collider == nullptr) continue;
    const bool powered = wheel->canPower && poweredCount > 0;
    float motor = powered ? torque / static_cast<float>(poweredCount) : 0.0f;
    // Resistances act as a brake that cannot push: the tyre's rolling loss, the engine's pull
    // on the driven wheels and the standstill hold.
    float resist = rollingForce * collider->radius();
    if (powered) resist += engineBrake / static_cast<float>(poweredCount);
    if (powered && outOfFuel_) resist += kDeadEngineDrag * weight / static_cast<float>(poweredCount) * collider->radius();
    if (holding) resist += standstillHoldTorque;
    float brake = wheel->canBrake ? brakeTorque * brakeMultiplier * stopping : 0.0f;
    if (wheel->canHandbrake) brake = std::max(brake, handbrakeTorque * handbrakeInput);
    if (std::fabs(motor) > resist) {
      motor -= std::copysign(resist, motor);  // the drive overcomes the losses first
    } else {
      motor = 0;
      brake += resist;
    }
    collider->motorTorque = motor;
    collider->brakeTorque = brake;
    if (holding) holdForce_ += brake / std::max(collider->radius(), 0.01f);
    collider->steerAngle = wheel->canSteer ? steer : 0.0f;
    collider->friction = baseFriction_[i] * gripMultiplier;
  }
}

// The tyres' brake grip alone lets a braked car on a slope slip a little every step; a held car
// is stopped against the slope and its last drift by its brakes' whole holding force instead.
void CarController::HoldStill() {
  Rigidbody* body = rigidbody();
  if (!(holdForce_ > 0) || body == nullptr || body->isKinematic() || !anyWheelGrounded()) return;
  const float dt = Time::fixedDeltaTime();
  if (!(dt > 0)) return;
  const Vector3 up = transform().up();
  const Vector3 velocity = body->velocity();
  const Vector3 gravity = PhysicsWorld::Get().gravity();
  const Vector3 drift = velocity - up * Vector3::Dot(velocity, up);
  const Vector3 downhill = gravity - up * Vector3::Dot(gravity, up);
  Vector3 force = (drift / dt + downhill) * -body->mass();
  const float size = force.Magnitude();
  if (size > holdForce_) force = force * (holdForce_ / size);
  body->AddForce(force);
}

void CarController::ApplyAirDrag() {
  Rigidbody* body = rigidbody();
  if (body == nullptr || body->isKinematic() || !(dragArea > 0)) return;
  const Vector3 velocity = body->velocity();
  const float speedMs = velocity.Magnitude();
  if (!(speedMs > 0.1f) || !std::isfinite(speedMs)) return;
  body->AddForce(velocity * (-0.5f * kAirDensity * dragArea * speedMs));
}

void CarController::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  ReadPlayerInputs();
  UpdateFuel(dt);
  UpdateGearbox(dt);
  DriveWheels();
  HoldStill();
  ApplyAirDrag();
}

}  // namespace cc
