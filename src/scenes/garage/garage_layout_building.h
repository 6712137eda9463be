#pragma once
// Where the garage's panels sit: money top left and the category tabs in a row beside it, the
// tuning slots as a column on the left, the basket as a scrolling list with its total and buttons
// on the right, the purchase message under the tabs, the exit bottom left and the one open
// category panel along the bottom; all anchored to the window's edges and scaled with it, so
// the car keeps the middle of the screen at every window size.

#include <vector>

#include "platform/core/game_object.h"
#include "scenes/garage/garage_customization_building.h"
#include "scenes/garage/garage_plates_and_kits.h"

namespace cc {

class TuningShopSession;

// One tuning category's row: its title and its two step buttons.
struct CategoryRowPieces {
  Ref<GameObject> row;
  Ref<GameObject> title;
  Ref<GameObject> up;
  Ref<GameObject> down;
};

struct BasketScreenPieces {
  Ref<GameObject> screen;
  Ref<GameObject> title;
  Ref<GameObject> content;
  Ref<GameObject> rowTemplate;  // with its name, price and remove button
  Ref<GameObject> rowName;
  Ref<GameObject> rowPrice;
  Ref<GameObject> rowRemove;
  Ref<GameObject> total;
  Ref<GameObject> buy;
  Ref<GameObject> cancel;
};

// What the garage's builders made and hand to the layout.
struct GarageScreenPieces {
  Ref<GameObject> money;
  Ref<GameObject> exit;
  Ref<GameObject> categoryColumn;
  std::vector<CategoryRowPieces> categories;
  BasketScreenPieces basket;
  GaragePlateCorner plates;
  GarageCustomization customization;
};

// Lays out the garage's pieces, on `canvas` and on the customisation menu's own canvas, and adds
// the labels, the variant line of each category and the purchase message.
void LayOutGarageScreen(GameObject& canvas, TuningShopSession* session, const GarageScreenPieces& pieces);

}  // namespace cc
