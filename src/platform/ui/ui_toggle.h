#pragma once
// An on/off switch. Setting it notifies the listeners when the state changes.

#include "platform/ui/ui_event.h"
#include "platform/ui/ui_selectable.h"

namespace cc {

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  // The player's tap (from the renderer): flips the switch when the toggle is usable.
  void Click() {
    if (IsInteractable()) setIsOn(!isOn_);
  }

 private:
  void Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) onValueChanged.Invoke(isOn_);
  }

  bool isOn_ = true;
};

}  // namespace cc
