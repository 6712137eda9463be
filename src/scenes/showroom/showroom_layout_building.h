#pragma once
// Where the showroom's texts and buttons sit: pinned to the screen's edges in pixels of the
// 1280 x 720 layout, which the canvas scales to the window; the car keeps the middle.

#include "platform/core/game_object.h"

namespace cc {

// What the showroom's builder made and hands to the layout.
struct ShowroomPieces {
  Ref<GameObject> menuButton;
  Ref<GameObject> title;
  Ref<GameObject> moneyLabel;
  Ref<GameObject> money;
  Ref<GameObject> carName;
  Ref<GameObject> carPrice;
  // Looking through the cars.
  Ref<GameObject> previous;
  Ref<GameObject> buy;
  Ref<GameObject> select;
  Ref<GameObject> next;
  // The chosen car waiting to be driven.
  Ref<GameObject> chosen;
  Ref<GameObject> toMap;
  Ref<GameObject> otherCar;
};

void LayOutShowroom(GameObject& canvas, const ShowroomPieces& pieces);

}  // namespace cc
