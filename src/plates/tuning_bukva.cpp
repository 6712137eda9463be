/*
 * Connects arrow and layout buttons to the letter controller found on an entering car. The
 * listeners look the controller up at each press, so they do nothing to letters once it has been
 * reset.
 */
#include "plates/tuning_bukva.h"

#include "platform/physics/physics.h"
#include "plates/uzb_bukva.h"

namespace cc {
namespace {

void MoveButton(const Ref<Button>& button, Vector3 position) {
  if (Button* target = button.get()) target->transform().setLocalPosition(position);
}

}  // namespace

void TuningBukva::OnTriggerEnter(Collider& other) {
  currentPlateController = other.gameObject().GetComponentInParent<UZBBukva>();
  if (currentPlateController) BindButtons();
}

void TuningBukva::BindButtons() {
  // Runs to the end of the longer list, so arrows without a partner are bound as well.
  for (std::size_t i = 0; i < incrementButtons.size() || i < decrementButtons.size(); ++i) {
    const int cell = static_cast<int>(i);
    if (i < incrementButtons.size())
      if (Button* up = incrementButtons[i].get()) {
        // Each entry into the volume binds again; without clearing, one press would step the
        // letter several times.
        up->onClick.RemoveAllListeners();
        up->onClick.AddListener(this, [this, cell] {
          if (currentPlateController) currentPlateController->IncrementDigit(cell);
        });
      }
    if (i < decrementButtons.size())
      if (Button* down = decrementButtons[i].get()) {
        down->onClick.RemoveAllListeners();
        down->onClick.AddListener(this, [this, cell] {
          if (currentPlateController) currentPlateController->DecrementDigit(cell);
        });
      }
  }
  // Copied into both listeners below, since this local is gone by the time they run. Only the
  // third pair of arrows moves: x is 183 for UR and -183 for FZ, at unchanged heights.
  auto layout = [this](bool ur) {
    if (UZBBukva* letters = currentPlateController.get()) ur ? letters->ChangePosUR() : letters->ChangePosFZ();
    const float x = ur ? 183.0f : -183.0f;
    if (incrementButtons.size() > 2) MoveButton(incrementButtons[2], {x, 410, 0});
    if (decrementButtons.size() > 2) MoveButton(decrementButtons[2], {x, -288, 0});
  };
  if (Button* ur = URnomer.get()) {
    ur->onClick.RemoveAllListeners();
    ur->onClick.AddListener(this, [layout] { layout(true); });
  }
  if (Button* fz = FZnomer.get()) {
    fz->onClick.RemoveAllListeners();
    fz->onClick.AddListener(this, [layout] { layout(false); });
  }
}

}  // namespace cc
