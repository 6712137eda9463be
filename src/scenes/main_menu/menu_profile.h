#pragma once
// The player's corner of the main menu: the nickname field, the first-run tutorial pages, the
// half-hour play reminder and the back key that quits.

#include "platform/core/game_object.h"

namespace cc {

// What AddMenuProfile made.
struct MenuProfilePieces {
  Ref<GameObject> nicknameField;  // on the menu canvas
  Ref<GameObject> quitQuestion;   // hidden until Esc is pressed on the menu
};

MenuProfilePieces AddMenuProfile(GameObject& menuCanvas);

}  // namespace cc
