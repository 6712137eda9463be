#pragma once
// Base of the controls the player can use (buttons, sliders, toggles, input fields, drop-downs):
// the `interactable` switch, combined with the enclosing canvas groups and the object's active
// state into whether the control takes input now.

#include "platform/core/component.h"

namespace cc {

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }

  // Usable now: interactable, active and enabled, and no enclosing canvas group turns input off.
  bool IsInteractable() const;

 private:
  bool interactable_ = true;
};

}  // namespace cc
