#pragma once
// Companion of a turning billboard: after every full turn it switches the board to the next
// turning order and shows the order's name.

#include <string>

#include "platform/core/component.h"
#include "presentation/rotating_billboard_script.h"

namespace cc {

class Text;

class AnimationCycler : public Component {
 public:
  Ref<Text> OperationDirectionLabel;
  Ref<RotatingBillboardScript> rotatingBillboardScript;

  void Start() override;
  void OnMessage(std::string_view message) override;
  void AnimationEnded();
  void UpdateAnimationLabel();
  static std::string GetDescription(OperationDirection order);
};

}  // namespace cc
