/*
 * Hands an Esc or back press to the topmost overlay; with none showing, the press stays for the
 * game.
 */
#include "platform/ui/ui_overlay_router.h"

#include "platform/input/input.h"
#include "platform/ui/ui_overlay.h"

namespace cc {

void UiOverlayRouter::OnFrameStart() {
  const bool escape = Input::GetKeyDown(KeyCode::Escape);
  const bool back = Input::GetGamepadButtonDown(GamepadButton::Back);
  if (!escape && !back) return;
  UiOverlay* top = TopmostOverlay();
  Engine* engine = Engine::Current();
  if (top == nullptr || engine == nullptr) return;
  InputSystem& input = engine->System<InputSystem>();
  // Both keys may go down in one frame: both are taken, but only one overlay closes.
  if (escape) input.TakeKey(KeyCode::Escape);
  if (back) input.TakeGamepadButton(GamepadButton::Back);
  top->Close();
}

}  // namespace cc
