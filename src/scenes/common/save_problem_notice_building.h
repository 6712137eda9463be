#pragma once
// The line on a scene's canvas that tells the player when progress cannot be saved.

#include "platform/core/game_object.h"

namespace cc {

void AddSaveProblemNotice(GameObject& canvas);

}  // namespace cc
