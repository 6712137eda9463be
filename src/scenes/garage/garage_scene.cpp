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

// One browser per tuning slot of the car on the stand.
void BuildCategoryBrowsers(GameObject& canvas, TuningShopSession* session, CarTuningVisualController* car) {
  GameObject* list = Child(canvas, "Categories");
  if (car == nullptr) return;
  for (const auto& slot : car->slots) {
    if (!slot) continue;
    GameObject* panel = Child(*list, "Category_" + slot->slotId);
    AddText(*panel, "Title", car->GetSlotDisplayName(slot->slotId));
    auto* browser = panel->AddComponent<TuningCategoryManager>();
    browser->slotId = slot->slotId;
    browser->fallbackPrice = CarTuningVisualController::kDefaultVariantPrice;
    browser->shopSession = session;
    browser->upButton = AddButton(*panel, "Up", "▲");
    browser->downButton = AddButton(*panel, "Down", "▼");
  }
}

void BuildBasketScreen(GameObject& canvas, TuningShopSession* session) {
  GameObject* screenObject = Child(canvas, "BasketScreen");
  Localized(AddText(*screenObject, "Title", ""), "garage.basket");
  auto* screen = screenObject->AddComponent<TuningBasketUI>();
  screen->shopSession = session;
  screen->content = Child(*screenObject, "Content");

  // Rows are copies of this template; it stays hidden and outside the content.
  GameObject* rowObject = Child(*screenObject, "RowTemplate");
  auto* row = rowObject->AddComponent<TuningBasketItemUI>();
  row->nameText = AddText(*rowObject, "Name", "");
  row->priceText = AddText(*rowObject, "Price", "");
  row->removeButton = AddButton(*rowObject, "Remove", "✕");
  rowObject->SetActive(false);
  screen->itemTemplate = row;

  screen->totalPriceText = AddText(*screenObject, "Total", "0");
  screen->buyButton = Localized(AddButton(*screenObject, "Buy", ""), "common.buy");
  screen->cancelButton = Localized(AddButton(*screenObject, "Cancel", ""), "common.cancel");
}

}  // namespace

void BuildGarageScene() {
  // The progress manager comes first so the record is loaded before the car reads it.
  Manager* manager = AddProgressManager();

  CarTuningVisualController* car = PlaceGarageCar();
  AddGarageOrbitCamera(*AddCameraAndSun({4.5f, 2.5f, 6.0f}, {0, 0.6f, 0}), car != nullptr ? &car->gameObject() : nullptr);

  auto* session = GameObject::Create("TuningShop")->AddComponent<TuningShopSession>();
  session->currentCar = car;

  GameObject* canvas = GameObject::Create("GarageCanvas");
  canvas->AddComponent<Canvas>();
  manager->MoneyText.push_back(AddText(*canvas, "Money", ""));
  BuildCategoryBrowsers(*canvas, session, car);

  // The binder finds the car, the session and the browsers itself.
  GameObject::Create("TuningSceneCarBinder")->AddComponent<TuningSceneCarBinder>();

  BuildBasketScreen(*canvas, session);
  if (car != nullptr) BuildGaragePlateAndKitPanels(*canvas, car->gameObject(), session);
  BuildGarageCustomization(session);

  Button* exit = Localized(AddButton(*canvas, "Exit", ""), "common.exit");
  const Ref<TuningShopSession> shop(session);
  exit->onClick.AddListener([shop] {
    if (shop) shop->LeaveGarage();
    SceneManager::LoadScene(scene_names::kMainMenu);
  });
  LayOutGarageScreen(*canvas, session);
}

}  // namespace cc
