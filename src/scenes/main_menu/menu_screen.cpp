#include "scenes/main_menu/menu_screen.h"

#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {

Text* AddLocalizedText(GameObject& parent, std::string name, std::string key, int fontSize) {
  Text* text = AddText(parent, std::move(name), "", fontSize);
  auto* localized = text->gameObject().AddComponent<LocalizedText>();
  localized->entry = LocalizedString("Menu", std::move(key));
  return text;
}

Button* AddLocalizedButton(GameObject& parent, std::string name, std::string key) {
  Button* button = AddButton(parent, std::move(name), "");
  auto* caption = button->gameObject().transform().Find("Text")->gameObject().AddComponent<LocalizedText>();
  caption->entry = LocalizedString("Menu", std::move(key));
  return button;
}

GameObject* AddMenuScreen(GameObject& menuCanvas, const std::string& name, const std::string& titleKey) {
  GameObject* screen = GameObject::Create(name + "Screen");
  screen->AddComponent<Canvas>()->sortingOrder = 10;
  AddLocalizedText(*screen, "Title", titleKey, 32);
  screen->SetActive(false);
  AddLocalizedButton(menuCanvas, name + "Button", titleKey)
      ->onClick.AddListener([menu = Ref<GameObject>(&menuCanvas), shown = Ref<GameObject>(screen)] {
        if (!menu || !shown) return;
        menu->SetActive(false);
        shown->SetActive(true);
      });
  return screen;
}

void AddBackButton(GameObject& screen, GameObject& menuCanvas, const std::string& name) {
  AddLocalizedButton(screen, name + "BackButton", "screen.back")
      ->onClick.AddListener([menu = Ref<GameObject>(&menuCanvas), shown = Ref<GameObject>(&screen)] {
        if (!menu || !shown) return;
        shown->SetActive(false);
        menu->SetActive(true);
      });
}

}  // namespace cc
