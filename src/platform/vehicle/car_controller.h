#pragma once
// The vehicle kit's car: its wheels and the controller that turns the driver's inputs
// (throttle, brake, steering, handbrake, boost) into engine, gearbox, brakes, steering, fuel
// and lights. The player's car reads the kit's player inputs; a car under external control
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

  // Fuel, litres.
  bool useFuelConsumption = false;
  float fuelTankCapacity = 62;
  float fuelTank = 62;
  float fuelConsumptionRate = 0.1f;  // litres per second at full throttle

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

  // Set by the upgrade manager from the car's upgrade levels.
  float engineTorqueMultiplier = 1;
  float brakeMultiplier = 1;
  float gripMultiplier = 1;

  float speed() const;  // km/h, from the body's velocity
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
  void DriveWheels();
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
  std::vector<float> baseFriction_;
};

}  // namespace cc
