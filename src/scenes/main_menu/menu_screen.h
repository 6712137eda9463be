#pragma once
// Screens opened from the main menu: a button on the menu opens the screen in the menu's place,
// and the screen's back button brings the menu back. Texts of these screens follow the
// interface language.

#include <string>

#include "platform/core/game_object.h"

namespace cc {

class Button;
class Text;

// A text of the string tables, kept in the player's language.
Text* AddLocalizedText(GameObject& parent, std::string name, std::string key, int fontSize = 22);
// A button whose caption comes from the string tables.
Button* AddLocalizedButton(GameObject& parent, std::string name, std::string key);

// A screen opened from the menu, as AddMenuScreen made it.
struct MenuScreen {
  Ref<GameObject> screen;
  Ref<GameObject> title;
  Ref<GameObject> openButton;  // on the menu canvas
};

// Adds "<name>Button" to the menu canvas and the hidden screen "<name>Screen" (a canvas of its
// own with a title and "<name>BackButton" at the end of its set-up).
MenuScreen AddMenuScreen(GameObject& menuCanvas, const std::string& name, const std::string& titleKey);
// Puts the screen's back button last, after everything the screen's set-up added.
Button* AddBackButton(GameObject& screen, GameObject& menuCanvas, const std::string& name);

}  // namespace cc
