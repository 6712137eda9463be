#pragma once
// A car's driving state as it travels from its owner to every copy in an online room: the
// driver's controls and the car's pose, each listed once, in the order they travel.

#include <cstdint>

#include "platform/base/math.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

class NetworkStream;

struct DrivingState {
  float throttle = 0, brake = 0, steer = 0, handbrake = 0, boost = 0, clutch = 0;
  std::int32_t gear = 0;
  std::int32_t direction = 1;
  bool changingGear = false, semiAutomaticGear = false;
  float fuel = 1;
  bool engineRunning = false, lowBeam = false, highBeam = false;
  IndicatorsOn indicators = IndicatorsOn::Off;
  Vector3 position;
  Quaternion rotation;
  Vector3 velocity;

  // The controls beside the car's own fields: `visit(&DrivingState::x, &CarController::y)`.
  template <class Visit>
  static void Controls(Visit&& visit) {
    visit(&DrivingState::throttle, &CarController::throttleInput);
    visit(&DrivingState::brake, &CarController::brakeInput);
    visit(&DrivingState::steer, &CarController::steerInput);
    visit(&DrivingState::handbrake, &CarController::handbrakeInput);
    visit(&DrivingState::boost, &CarController::boostInput);
    visit(&DrivingState::clutch, &CarController::clutchInput);
    visit(&DrivingState::gear, &CarController::currentGear);
    visit(&DrivingState::direction, &CarController::direction);
    visit(&DrivingState::changingGear, &CarController::changingGear);
    visit(&DrivingState::semiAutomaticGear, &CarController::semiAutomaticGear);
    visit(&DrivingState::fuel, &CarController::fuelInput);
    visit(&DrivingState::engineRunning, &CarController::engineRunning);
    visit(&DrivingState::lowBeam, &CarController::lowBeamHeadLightsOn);
    visit(&DrivingState::highBeam, &CarController::highBeamHeadLightsOn);
    visit(&DrivingState::indicators, &CarController::indicatorsOn);
  }
  // Every field in the order it travels: the controls, then the pose.
  template <class Self, class Visit>
  static void Fields(Self& state, Visit&& visit) {
    Controls([&](auto mine, auto) { visit(state.*mine); });
    visit(state.position);
    visit(state.rotation);
    visit(state.velocity);
  }

  // The controls as the car has them now (the pose is left as it is).
  void TakeControls(const CarController& car);
  void DriveCar(CarController& car) const;

  void Write(NetworkStream& stream) const;
  // False for a short, long or foreign state (an unknown indicator included): `out` is then
  // left as it was. The rotation read is normalised.
  [[nodiscard]] static bool Read(NetworkStream& stream, DrivingState& out);
};

}  // namespace cc
