/*
 * Provides the common shell for screens opened from the menu, with texts and captions taken from
 * the string tables. AddMenuScreen makes a hidden canvas and the menu button that opens it; the
 * caller then fills the screen and finishes with AddBackButton. The two buttons carry separate
 * MenuScreenSwitch components that refer to the same menu and screen.
 */
#include "scenes/main_menu/menu_screen.h"

#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "shell/menu_screen_switch.h"

namespace cc {

Text* AddLocalizedText(GameObject& parent, std::string name, std::string key, int fontSize) {
  // Created empty, since LocalizedText supplies the wording from the entry set below.
  Text* text = AddText(parent, std::move(name), "", fontSize);
  auto* localized = text->gameObject().AddComponent<LocalizedText>();
  localized->entry = LocalizedString("Menu", std::move(key));
  return text;
}

Button* AddLocalizedButton(GameObject& parent, std::string name, std::string key) {
  Button* button = AddButton(parent, std::move(name), "");
  // The flag includes inactive children in the search. The result is used unchecked, so this
  // relies on AddButton giving the button a Text child.
  auto* caption = button->GetComponentInChildren<Text>(true)->gameObject().AddComponent<LocalizedText>();
  caption->entry = LocalizedString("Menu", std::move(key));
  return button;
}

MenuScreen AddMenuScreen(GameObject& menuCanvas, const std::string& name, const std::string& titleKey) {
  GameObject* screen = GameObject::Create(name + "Screen");
  auto* canvas = screen->AddComponent<Canvas>();
  canvas->sortingOrder = 10;
  canvas->scaleWithScreenSize = true;
  screen->AddComponent<UiOverlay>();  // Esc goes back to the menu
  Text* title = AddLocalizedText(*screen, "Title", titleKey, 32);
  screen->SetActive(false);
  // The opening button and the screen's title use the same key, so their wording cannot drift
  // apart.
  Button* open = AddLocalizedButton(menuCanvas, name + "Button", titleKey);
  auto* opener = open->gameObject().AddComponent<MenuScreenSwitch>();
  opener->menu = &menuCanvas;
  opener->screen = screen;
  open->onClick.AddListener(opener, &MenuScreenSwitch::Open);
  return {screen, &title->gameObject(), &open->gameObject()};
}

Button* AddBackButton(GameObject& screen, GameObject& menuCanvas, const std::string& name) {
  Button* back = AddLocalizedButton(screen, name + "BackButton", "screen.back");
  auto* closer = back->gameObject().AddComponent<MenuScreenSwitch>();
  closer->menu = &menuCanvas;
  closer->screen = &screen;
  back->onClick.AddListener(closer, &MenuScreenSwitch::Close);
  // Links Esc to this button on screens made by AddMenuScreen; a screen with no UiOverlay still
  // gets the back button itself.
  if (auto* overlay = screen.GetComponent<UiOverlay>()) overlay->closeButton = back;
  return back;
}

}  // namespace cc
