#pragma once
// Where the garage's panels sit: the tuning categories as a column on the left, the basket as a
// scrolling list with its total and buttons on the right, money top left, the purchase message
// and the exit along the bottom; all anchored to the window's edges and scaled with it, so the
// car keeps the middle of the screen at every window size.

#include "platform/core/game_object.h"

namespace cc {

class TuningShopSession;

// Lays out what the garage scene put on `canvas` (found by name) and adds the labels, the
// variant line of each category and the purchase message.
void LayOutGarageScreen(GameObject& canvas, TuningShopSession* session);

}  // namespace cc
