#pragma once
// The player's corner of the main menu: the nickname field, the first-run tutorial pages, the
// half-hour play reminder and the back key that quits.

#include "platform/core/game_object.h"

namespace cc {

void AddMenuProfile(GameObject& menuCanvas);

}  // namespace cc
