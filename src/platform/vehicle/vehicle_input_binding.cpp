/*
 * While enabled, overwrites the kit's shared player inputs each frame with what the keyboard and
 * gamepad report.
 */
#include "platform/vehicle/vehicle_input_binding.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

VehicleInputBinding& VehicleInputBinding::Get() { return Engine::Current()->System<VehicleInputBinding>(); }

void VehicleInputBinding::OnFrameStart() {
  if (!enabled) return;
  const GamepadState& pad = Input::gamepad();
  const float vertical = Input::GetAxis("Vertical");
  VehicleInputs& in = VehicleKit::Get().playerInputs();
  // The signed axis is split into two pedals, and the stronger of axis and trigger wins: -0.6 with
  // no trigger gives throttle 0 and brake 0.6.
  in.throttle = std::max({vertical, 0.0f, pad.rightTrigger});
  in.brake = std::max({-vertical, 0.0f, pad.leftTrigger});
  in.steer = Input::GetAxis("Horizontal");
  in.handbrake = Input::GetKey(KeyCode::Space) || Input::GetGamepadButton(GamepadButton::South) ? 1.0f : 0.0f;
  in.boost = Input::GetKey(KeyCode::LeftShift) || Input::GetGamepadButton(GamepadButton::RightShoulder) ? 1.0f : 0.0f;
}

}  // namespace cc
