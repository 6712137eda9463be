#pragma once
// Where the controls of the menu's settings and daily rewards screens sit: pinned to the
// screen's centre and edges in pixels of the 1280 x 720 layout, which the screens' canvases
// scale to the window, so each screen keeps its shape at every window size.

#include "platform/core/game_object.h"

namespace cc {

void LayOutSettingsScreen(GameObject& screen);
void LayOutDailyRewardsScreen(GameObject& screen);

}  // namespace cc
