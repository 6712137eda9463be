#pragma once
// The interface language choice (ru, uz, en): applied when its scene starts and at once when the
// player picks another one, and kept in the preferences store.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_dropdown.h"

namespace cc {

class InterfaceLanguage : public Component {
 public:
  static constexpr const char* kLanguageKey = "InterfaceLanguage";

  // Applies the stored language, if any and known.
  static void ApplyStored();

  Ref<Dropdown> dropdown;  // filled with the available languages when the scene starts

  void Awake() override;
  void Choose(int index);
};

}  // namespace cc
