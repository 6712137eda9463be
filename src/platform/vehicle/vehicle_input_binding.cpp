#include "platform/vehicle/vehicle_input_binding.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

VehicleInputBinding::VehicleInputBinding() {
  // The input's frame state must be ready before the binding reads it in the same frame start
  // (systems run in the order they were made), and no system may be made during the loop's
  // pass over them.
  if (Engine* engine = Engine::Current()) {
    engine->System<InputSystem>();
    engine->System<VehicleKit>();
  }
}

VehicleInputBinding& VehicleInputBinding::Get() { return Engine::Current()->System<VehicleInputBinding>(); }

void VehicleInputBinding::OnFrameStart() {
  if (!enabled) return;
  const GamepadState& pad = Input::gamepad();
  const float vertical = Input::GetAxis("Vertical");
  VehicleInputs& in = VehicleKit::Get().playerInputs();
  in.throttle = std::max({vertical, 0.0f, pad.rightTrigger});
  in.brake = std::max({-vertical, 0.0f, pad.leftTrigger});
  in.steer = Input::GetAxis("Horizontal");
  in.handbrake = Input::GetKey(KeyCode::Space) || Input::GetGamepadButton(GamepadButton::South) ? 1.0f : 0.0f;
  in.boost = Input::GetKey(KeyCode::LeftShift) || Input::GetGamepadButton(GamepadButton::RightShoulder) ? 1.0f : 0.0f;
}

}  // namespace cc
