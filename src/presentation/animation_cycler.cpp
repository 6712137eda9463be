/*
 * Moves a billboard on to its next turning order whenever the message "AnimationEnded" arrives,
 * then writes the order's translated name into a label. Start has to run first, because it finds
 * the board on the same object; without a board the order does not advance, and without a label
 * nothing is shown.
 */
#include "presentation/animation_cycler.h"

#include "platform/ui/ui_text.h"
#include "platform/ui/localization.h"

namespace cc {

void AnimationCycler::Start() {
  rotatingBillboardScript = GetComponent<RotatingBillboardScript>();
  UpdateAnimationLabel();
}

void AnimationCycler::OnMessage(std::string_view message) {
  if (message == "AnimationEnded") AnimationEnded();
}

void AnimationCycler::AnimationEnded() {
  if (RotatingBillboardScript* board = rotatingBillboardScript.get()) {
    int next = static_cast<int>(board->OperationDirection) + 1;
    // The wrap takes AllAtOnce as the lowest value and OutsideIn as the highest, so an order added
    // beyond OutsideIn would not be reached.
    if (next > static_cast<int>(OperationDirection::OutsideIn)) next = static_cast<int>(OperationDirection::AllAtOnce);
    board->OperationDirection = static_cast<OperationDirection>(next);
  }
  UpdateAnimationLabel();
}

void AnimationCycler::UpdateAnimationLabel() {
  Text* label = OperationDirectionLabel.get();
  RotatingBillboardScript* board = rotatingBillboardScript.get();
  if (label == nullptr || board == nullptr) return;
  label->text = GetDescription(board->OperationDirection);
}

std::string AnimationCycler::GetDescription(OperationDirection order) {
  switch (order) {
    case OperationDirection::AllAtOnce: return Translate("billboard.allAtOnce");
    case OperationDirection::LeftToRight: return Translate("billboard.leftToRight");
    case OperationDirection::RightToLeft: return Translate("billboard.rightToLeft");
    case OperationDirection::InsideOut: return Translate("billboard.insideOut");
    case OperationDirection::OutsideIn: return Translate("billboard.outsideIn");
  }
  // Reached only by a value outside the cases above, such as a bad cast from an integer.
  return Translate("billboard.unknown");
}

}  // namespace cc
