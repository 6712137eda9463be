/*
 * Advances a billboard to its next turning order when an "AnimationEnded" message arrives, and
 * keeps a text label in step. The current order is stored on the billboard, not here, so each step
 * starts from whatever order the board has at that moment. Start must find the billboard first;
 * until then messages change nothing.
 */
#include "presentation/animation_cycler.h"

#include "platform/ui/ui_text.h"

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
    // Relies on AllAtOnce being the first value and OutsideIn the last, so OutsideIn wraps round
    // to AllAtOnce.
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
    case OperationDirection::AllAtOnce: return "All at once";
    case OperationDirection::LeftToRight: return "Left to right";
    case OperationDirection::RightToLeft: return "Right to left";
    case OperationDirection::InsideOut: return "Inside out";
    case OperationDirection::OutsideIn: return "Outside in";
  }
  return "Unknown";
}

}  // namespace cc
