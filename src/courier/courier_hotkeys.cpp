/*
 * Turns key and gamepad presses into clicks on the HUD's buttons, once per press rather than while
 * held.
 */
#include "courier/courier_hotkeys.h"

#include "platform/input/input.h"
#include "platform/ui/ui_button.h"

namespace cc {
namespace {

void Press(const Ref<Button>& button) {
  if (Button* target = button.get(); target != nullptr && target->isActiveAndEnabled()) target->Click();
}

}  // namespace

void CourierHotkeys::Update() {
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetGamepadButtonDown(GamepadButton::North)) Press(accept);
  if (Input::GetKeyDown(KeyCode::Backspace) || Input::GetGamepadButtonDown(GamepadButton::West)) {
    // One key serves both buttons; Press skips whichever is missing or inactive.
    Press(decline);
    Press(cancel);
  }
}

}  // namespace cc
