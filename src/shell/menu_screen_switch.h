#pragma once
// A screen opened from the main menu: it takes the menu's place, and its back button brings the
// menu back.

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cc {

class MenuScreenSwitch : public Component {
 public:
  Ref<GameObject> menu;
  Ref<GameObject> screen;

  void Open();
  void Close();

 private:
  void Show(bool screenShown);
};

}  // namespace cc
