#pragma once
// The vehicle kit's car: its wheels and the controller that turns the driver's inputs
// (throttle, brake, steering, handbrake, boost) into engine, gearbox, brakes, steering, fuel
// and lights, against the tyres' rolling resistance, the air's drag and the engine's braking. The player's car reads the kit's player inputs; a car under external control
// (a network copy) takes the values written into it.

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/cached_component.h"

namespace cc {

// What the driver asks of the player's car; the input binding fills it every frame,
// tests set it directly. All in [0, 1] except steer in [-1, 1].
struct VehicleInputs {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;
  float boost = 0;
};

enum class IndicatorsOn : int { Off = 0, Right = 1, Left = 2, All = 3 };

// The kit's wheel: sits on the object of an engine wheel collider and moves the visible wheel
// model to the collider's pose every frame.
class VehicleWheel : public Component {
 public:
  Ref<GameObject> wheelModel;  // the visible wheel, may be none
  bool canPower = false;
  bool canSteer = false;
  bool canBrake = true;
  bool canHandbrake = false;

  WheelCollider* wheelCollider() const { return collider_.On(gameObject()); }
  void LateUpdate() override;

 private:
  mutable CachedComponent<WheelCollider> collider_;
};

class CarController : public Component {
 public:
  // The four wheels; found among the car's wheels by their place when left empty.
  Ref<VehicleWheel> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;

  // Driver inputs as the car uses them this step.
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;
  float handbrakeInput = 0;
  float boostInput = 0;
  float clutchInput = 0;
  float fuelInput = 1;

  // Gearbox: gear index into gearRatios; direction 1 forward, -1 reverse.
  int currentGear = 0;
  int direction = 1;
  bool changingGear = false;
  bool semiAutomaticGear = false;

  bool engineRunning = false;
  bool lowBeamHeadLightsOn = false;
  bool highBeamHeadLightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;

  // Who drives: the player's inputs only reach a car with canControl that is not under
  // external control; an externally controlled car keeps whatever inputs are written into it.
  bool canControl = false;
  bool externalController = false;

  // Fuel, litres. The engine burns fuelIdleRate while it runs and fuelPerKilometre for every
  // kilometre driven (half of it with the pedal released, all of it at full throttle).
  bool useFuelConsumption = false;
  float fuelTankCapacity = 62;
  float fuelTank = 62;
  float fuelPerKilometre = 1.2f;
  float fuelIdleRate = 0.004f;  // litres per second
  // Whether the engine stopped because the tank ran dry; it starts again once there is fuel.
  bool outOfFuel() const { return outOfFuel_; }

  // Drivetrain and handling.
  float maxEngineTorque = 350;  // N·m
  float maxSpeed = 220;         // km/h
  float maxReverseSpeed = 35;   // km/h
  float brakeTorque = 2500;     // N·m per braked wheel
  float handbrakeTorque = 5000;
  float maxSteerAngle = 40;          // degrees at a standstill
  float highSpeedSteerAngle = 10;    // degrees at top speed
  float boostMultiplier = 1.5f;
  std::vector<float> gearRatios{3.4f, 2.2f, 1.55f, 1.2f, 0.95f, 0.8f};
  float reverseRatio = 3.3f;
  float finalDriveRatio = 3.6f;
  float minEngineRPM = 800;
  float maxEngineRPM = 7000;
  float gearShiftingDelay = 0.25f;  // seconds without drive while a gear changes
  float engineRPM = 0;

  // What slows a car nobody drives: the tyres' rolling resistance (a share of the car's weight),
  // the air's drag (drag coefficient times frontal area, m²) and the engine's braking with the
  // pedal released (a share of its torque at full revs, through the gears).
  float rollingResistance = 0.015f;
  float dragArea = 0.7f;
  float engineBrakeShare = 0.3f;
  // A car standing with no pedal pressed is held by its brakes (N·m per wheel), so it never creeps.
  float standstillHoldTorque = 400;
  // Seconds the brake must be held at a standstill before the box goes into reverse (and the
  // throttle, in reverse, before it goes forward again).
  float directionChangeDelay = 0.4f;

  // Where the bonnet view's camera sits, in the car's own space: above the bonnet, ahead of
  // the glasshouse, looking forward.
  Vector3 bonnetCameraPoint{0, 1.3f, 0.6f};

  // Set by the upgrade manager from the car's upgrade levels.
  float engineTorqueMultiplier = 1;
  float brakeMultiplier = 1;
  float gripMultiplier = 1;

  float speed() const;  // km/h, from the body's velocity along the car's floor
  // km/h along the car's nose: negative while it rolls backwards.
  float forwardSpeed() const;
  Rigidbody* rigidbody() const { return body_.On(gameObject()); }
  std::vector<VehicleWheel*> wheels() const;
  // Whether any of the car's wheels touches the ground after the last step.
  bool anyWheelGrounded() const;

  void StartEngine();
  void KillEngine();
  void SetEngine(bool running) { running ? StartEngine() : KillEngine(); }
  void SetCanControl(bool state) { canControl = state; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  void ReadPlayerInputs();
  void UpdateFuel(float dt);
  void UpdateGearbox(float dt);
  void ChooseDirection(float kmh, float dt);
  void DriveWheels();
  void ApplyAirDrag();
  void HoldStill();
  // The set wheels in a fixed array: the fixed step walks them twice per car, without a heap list.
  struct WheelSlots {
    std::array<VehicleWheel*, 4> wheels{};
    std::size_t count = 0;
    VehicleWheel* const* begin() const { return wheels.data(); }
    VehicleWheel* const* end() const { return wheels.data() + count; }
    std::size_t size() const { return count; }
    VehicleWheel* operator[](std::size_t i) const { return wheels[i]; }
  };
  WheelSlots AssignedWheels() const;
  mutable CachedComponent<Rigidbody> body_;
  float shiftTimer_ = 0;
  float holdForce_ = 0;  // what the brakes can hold against this step (N); 0: the car is not held
  float directionTimer_ = 0;
  bool outOfFuel_ = false;
  std::vector<float> baseFriction_;
};

}  // namespace cc
