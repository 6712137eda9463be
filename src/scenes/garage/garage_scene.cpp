/*
 * Builds the garage scene in code: progress manager, car and camera, shop session, then a canvas
 * with the money, slot browsers, basket, plate panel and exit button. The builders collect their
 * objects in one GarageScreenPieces, and LayOutGarageScreen gives them their places at the end.
 * One session pointer goes to the browsers, the basket, the plate panel and the customisation
 * menu, so they all work on the same shop. Without a car the scene is still built, but has no
 * category rows and no plate panel.
 */
#include "scenes/garage/garage_scene.h"

#include <iterator>
#include <string>
#include <vector>

#include "garage/car_tuning_visual_controller.h"
#include "garage/tuning_basket_item_ui.h"
#include "garage/tuning_basket_ui.h"
#include "garage/tuning_category_manager.h"
#include "garage/tuning_scene_car_binder.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "scenes/garage/garage_car_stand.h"
#include "scenes/garage/garage_customization_building.h"
#include "scenes/garage/garage_layout_building.h"
#include "scenes/garage/garage_plates_and_kits.h"
#include "scenes/garage/garage_view_building.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Turns a widget or other component into the object carrying it, which is what the layout's pieces
// hold. The component must not be null.
GameObject* Made(Component* component) { return &component->gameObject(); }

// One browser per tuning slot of the car on the stand.
void BuildCategoryBrowsers(GameObject& canvas, TuningShopSession* session, CarTuningVisualController* car,
                           GarageScreenPieces& pieces) {
  GameObject* list = Child(canvas, "Categories");
  // Stored before the car check, so the layout still gets its column, with zero rows, when there
  // is no car.
  pieces.categoryColumn = list;
  if (car == nullptr) return;
  for (const auto& slot : car->slots) {
    // Empty slots leave no gap: for slots A, null, B the pieces hold two rows, which the layout
    // puts at 0 and -84.
    if (!slot) continue;
    GameObject* panel = Child(*list, "Category_" + slot->slotId);
    Text* title = AddText(*panel, "Title", car->GetSlotDisplayName(slot->slotId));
    // Sits on the row object itself, because the layout looks for the browser there before it adds
    // the variant line.
    auto* browser = panel->AddComponent<TuningCategoryManager>();
    browser->slotId = slot->slotId;
    browser->fallbackPrice = CarTuningVisualController::kDefaultVariantPrice;
    browser->shopSession = session;
    Button* up = AddButton(*panel, "Up", "▲");
    Button* down = AddButton(*panel, "Down", "▼");
    browser->upButton = up;
    browser->downButton = down;
    // The order must follow CategoryRowPieces: row, title, up, down. All four have the same type,
    // so a swap would compile and misplace the buttons.
    pieces.categories.push_back({panel, Made(title), Made(up), Made(down)});
  }
}

// Wires each widget twice: into the basket's components, which use it, and into the returned
// pieces, which the layout pins.
BasketScreenPieces BuildBasketScreen(GameObject& canvas, TuningShopSession* session) {
  BasketScreenPieces made;
  GameObject* screenObject = Child(canvas, "BasketScreen");
  made.screen = screenObject;
  made.title = Made(Localized(AddText(*screenObject, "Title", ""), "garage.basket"));
  auto* screen = screenObject->AddComponent<TuningBasketUI>();
  screen->shopSession = session;
  GameObject* content = Child(*screenObject, "Content");
  screen->content = content;
  made.content = content;

  // Rows are copies of this template; it stays hidden and outside the content.
  GameObject* rowObject = Child(*screenObject, "RowTemplate");
  auto* row = rowObject->AddComponent<TuningBasketItemUI>();
  Text* name = AddText(*rowObject, "Name", "");
  Text* price = AddText(*rowObject, "Price", "");
  Button* remove = AddButton(*rowObject, "Remove", "✕");
  row->nameText = name;
  row->priceText = price;
  row->removeButton = remove;
  rowObject->SetActive(false);
  screen->itemTemplate = row;
  made.rowTemplate = rowObject;
  // Set together with rowTemplate: once the layout finds the template, it uses the name and price
  // without checking them.
  made.rowName = Made(name);
  made.rowPrice = Made(price);
  made.rowRemove = Made(remove);

  Text* total = AddText(*screenObject, "Total", "0");
  Button* buy = Localized(AddButton(*screenObject, "Buy", ""), "common.buy");
  Button* cancel = Localized(AddButton(*screenObject, "Cancel", ""), "common.cancel");
  screen->totalPriceText = total;
  screen->buyButton = buy;
  screen->cancelButton = cancel;
  made.total = Made(total);
  made.buy = Made(buy);
  made.cancel = Made(cancel);
  return made;
}

}  // namespace

void BuildGarageScene() {
  // The progress manager comes first so the record is loaded before the car reads it.
  Manager* manager = AddProgressManager();

  // May be null; the camera then gets no target and pieces.plates keeps its empty references,
  // which the layout skips.
  CarTuningVisualController* car = PlaceGarageCar();
  AddGarageOrbitCamera(*AddCameraAndSun({4.5f, 2.5f, 6.0f}, {0, 0.6f, 0}), car != nullptr ? &car->gameObject() : nullptr);

  auto* session = GameObject::Create("TuningShop")->AddComponent<TuningShopSession>();
  session->currentCar = car;

  GameObject* canvas = GameObject::Create("GarageCanvas");
  canvas->AddComponent<Canvas>();
  GarageScreenPieces pieces;  // laid out once all are made
  Text* money = AddText(*canvas, "Money", "");
  manager->MoneyText.push_back(money);
  pieces.money = Made(money);
  BuildCategoryBrowsers(*canvas, session, car, pieces);

  // The binder finds the car, the session and the browsers itself.
  GameObject::Create("TuningSceneCarBinder")->AddComponent<TuningSceneCarBinder>();

  pieces.basket = BuildBasketScreen(*canvas, session);
  if (car != nullptr) pieces.plates = BuildGaragePlateAndKitPanels(*canvas, car->gameObject(), session);
  pieces.customization = BuildGarageCustomization(session);

  Button* exit = Localized(AddButton(*canvas, "Exit", ""), "common.exit");
  exit->onClick.AddListener(session, &TuningShopSession::LeaveGarage);
  exit->onClick.AddListener([] { SceneManager::LoadScene(scene_names::kMainMenu); });
  pieces.exit = Made(exit);
  // Stays last, since a piece stored after this call would not be placed.
  LayOutGarageScreen(*canvas, session, pieces);
}

}  // namespace cc
