#include "shell/menu_screen_switch.h"

namespace cc {

void MenuScreenSwitch::Open() { Show(true); }

void MenuScreenSwitch::Close() { Show(false); }

void MenuScreenSwitch::Show(bool screenShown) {
  GameObject* shownMenu = menu.get();
  GameObject* shown = screen.get();
  if (shownMenu == nullptr || shown == nullptr) return;
  // What goes is hidden before what comes is shown.
  (screenShown ? shownMenu : shown)->SetActive(false);
  (screenShown ? shown : shownMenu)->SetActive(true);
}

}  // namespace cc
