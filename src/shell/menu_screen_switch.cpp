#include "shell/menu_screen_switch.h"

namespace cc {

void MenuScreenSwitch::Open() {
  GameObject* shownMenu = menu.get();
  GameObject* shown = screen.get();
  if (shownMenu == nullptr || shown == nullptr) return;
  shownMenu->SetActive(false);
  shown->SetActive(true);
}

void MenuScreenSwitch::Close() {
  GameObject* shownMenu = menu.get();
  GameObject* shown = screen.get();
  if (shownMenu == nullptr || shown == nullptr) return;
  shown->SetActive(false);
  shownMenu->SetActive(true);
}

}  // namespace cc
