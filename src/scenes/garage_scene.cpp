/*
 * Builds the garage from game objects in a single pass: the car with its variant parts, the shop
 * session that points at it, then a canvas with the category browsers, the basket and the exit
 * button. One static table of slots feeds both the car and the browsers, so the slot ids on the
 * two sides agree. The session pointer is handed to each browser and to the basket, which is why
 * the session exists before them. The layout step comes last and works on the finished canvas.
 */
#include "scenes/garage_scene.h"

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
#include "scenes/garage_layout_building.h"
#include "scenes/garage_view_building.h"
#include "scenes/scene_building.h"
#include "scenes/scene_names.h"

namespace cc {
namespace {

using Slot = CarTuningVisualController::TuningSlot;
using Variant = CarTuningVisualController::TuningVariantInfo;

struct SlotSetup {
  // BuildCar copies this id into the car's slot and BuildCategoryBrowsers into the matching
  // browser, so it must be unique within the table.
  const char* slotId;
  const char* displayName;
  const char* objectPrefix;  // variant objects are <prefix>_<index>
  // Local to the body, with positive z towards the front: the front lights sit at 2.12 and the
  // rear ones at -2.12.
  Vector3 place;             // on the car body
  Vector3 size;              // of the stock part; later variants grow a little
  // Order matters: entry 0 becomes the slot's default, so the stock part stays first, and the
  // index ends up in the object name (Spoiler_2 is the third entry).
  std::vector<Variant> variants;
};

// Each variant shows in a colour of its own, so a step is seen at once.
constexpr Color kVariantColours[] = {{0.75f, 0.75f, 0.78f}, {0.95f, 0.85f, 0.3f}, {0.3f, 0.7f, 0.95f}, {0.15f, 0.15f, 0.15f}};

// The garage car and what can be fitted to it.
const std::vector<SlotSetup>& SedanSlots() {
  // Built on the first call and kept from then on, so the returned reference stays valid and both
  // users read the same rows.
  static const std::vector<SlotSetup> slots = {
      {"front_lights", "Передние фары", "FrontLights", {0, 0.75f, 2.12f}, {1.4f, 0.18f, 0.1f},
       {{"Сток", 0}, {"Ксенон", 1200}, {"Линзы", 2500}, {"LED-оптика", 4000}}},
      {"rear_lights", "Задние фонари", "RearLights", {0, 0.8f, -2.12f}, {1.4f, 0.16f, 0.1f},
       {{"Сток", 0}, {"Тонированные", 900}, {"LED-полоса", 2200}}},
      {"bumper", "Бампер", "Bumper", {0, 0.35f, 2.2f}, {1.85f, 0.3f, 0.25f},
       {{"Сток", 0}, {"Спорт", 3000}, {"Обвес GT", 5500}, {"Карбон", 8000}}},
      {"spoiler", "Спойлер", "Spoiler", {0, 1.15f, -1.9f}, {1.5f, 0.08f, 0.4f},
       {{"Сток", 0}, {"Лип", 1500}, {"Утиный хвост", 3500}, {"GT-крыло", 6000}}},
  };
  return slots;
}

MeshRenderer* AddBox(GameObject& parent, std::string name, Vector3 position, Vector3 size, Color colour) {
  GameObject* box = Child(parent, std::move(name));
  box->transform().setLocalPosition(position);
  box->transform().setLocalScale(size);
  auto* renderer = box->AddComponent<MeshRenderer>();
  // The name was moved into the child above, so it is read back from the box. It serves as the
  // mesh name too, which a caller can override through the returned renderer, as BuildCar does for
  // the body.
  renderer->mesh = box->name();
  // Each box gets a material of its own, so colouring one variant leaves the others as they are.
  const MaterialPtr material = Material::Create(box->name());
  material->setColor(colour);
  renderer->setSharedMaterial(material);
  return renderer;
}

CarTuningVisualController* BuildCar() {
  GameObject* floor = GameObject::Create("GarageFloor");
  AddBox(*floor, "Floor", {0, -0.05f, 0}, {14, 0.1f, 14}, {0.35f, 0.36f, 0.4f});

  GameObject* body = GameObject::Create("Sedan");
  // The model is a child so that its size does not stretch the fitted parts.
  AddBox(*body, "BodyModel", {0, 0.6f, 0}, {1.8f, 0.8f, 4.2f}, {0.7f, 0.1f, 0.12f})->mesh = "sedan_body";

  auto* car = body->AddComponent<CarTuningVisualController>();
  car->carId = "Sedan";
  for (const SlotSetup& setup : SedanSlots()) {
    // The holder carries the slot's offset, so its variants are added at a zero position and share
    // one spot on the car.
    GameObject* place = Child(*body, setup.objectPrefix);
    place->transform().setLocalPosition(setup.place);
    Slot slot;
    slot.slotId = setup.slotId;
    slot.displayName = setup.displayName;
    slot.defaultIndex = 0;
    slot.variantInfo = setup.variants;
    // The list is optional and starts out absent; it has to be created before the loop can push
    // into it.
    slot.variants.emplace();
    for (std::size_t i = 0; i < setup.variants.size(); ++i) {
      const std::string name = std::string(setup.objectPrefix) + "_" + std::to_string(i);
      // Sizes run 1.0, 1.15, 1.3 and 1.45 times the stock part: the fourth spoiler, 1.5 wide as
      // stock, comes out 2.175 wide.
      const float growth = 1.0f + 0.15f * static_cast<float>(i);
      // The remainder keeps the index inside the palette: a fifth variant would take the first
      // colour again.
      const Color colour = kVariantColours[i % std::size(kVariantColours)];
      MeshRenderer* renderer = AddBox(*place, name, {}, setup.size * growth, colour);
      // Pushed in table order, so an index into this list and the same index into variantInfo mean
      // the same part.
      slot.variants->push_back(&renderer->gameObject());
    }
    car->slots.push_back(std::move(slot));
  }
  return car;
}

// Makes one panel per table row, in table order. The up and down buttons are handed to the
// browser's fields; no listener is attached to them here.
void BuildCategoryBrowsers(GameObject& canvas, TuningShopSession* session) {
  GameObject* list = Child(canvas, "Categories");
  for (const SlotSetup& setup : SedanSlots()) {
    GameObject* panel = Child(*list, std::string("Category_") + setup.slotId);
    AddText(*panel, "Title", setup.displayName);
    auto* browser = panel->AddComponent<TuningCategoryManager>();
    browser->slotId = setup.slotId;
    browser->fallbackPrice = 2000;
    browser->shopSession = session;
    browser->upButton = AddButton(*panel, "Up", "▲");
    browser->downButton = AddButton(*panel, "Down", "▼");
  }
}

void BuildBasketScreen(GameObject& canvas, TuningShopSession* session) {
  GameObject* screenObject = Child(canvas, "BasketScreen");
  AddText(*screenObject, "Title", "Корзина");
  auto* screen = screenObject->AddComponent<TuningBasketUI>();
  screen->shopSession = session;
  // Starts empty and holds the rows, which keeps them apart from the title, the total and the
  // buttons.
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
  screen->buyButton = AddButton(*screenObject, "Buy", "Купить");
  screen->cancelButton = AddButton(*screenObject, "Cancel", "Отмена");
}

}  // namespace

void BuildGarageScene() {
  // The progress manager comes first so the record is loaded before the car reads it.
  Manager* manager = AddProgressManager();

  CarTuningVisualController* car = BuildCar();
  AddGarageOrbitCamera(*AddCameraAndSun({4.5f, 2.5f, 6.0f}, {0, 0.6f, 0}), car->gameObject());

  auto* session = GameObject::Create("TuningShop")->AddComponent<TuningShopSession>();
  session->currentCar = car;

  GameObject* canvas = GameObject::Create("GarageCanvas");
  canvas->AddComponent<Canvas>();
  manager->MoneyText.push_back(AddText(*canvas, "Money", ""));
  // The browsers are made ahead of the binder, which looks them up in the scene.
  BuildCategoryBrowsers(*canvas, session);

  // The binder finds the car, the session and the browsers itself.
  GameObject::Create("TuningSceneCarBinder")->AddComponent<TuningSceneCarBinder>();

  BuildBasketScreen(*canvas, session);

  Button* exit = AddButton(*canvas, "Exit", "Выход");
  // The listener keeps a Ref instead of the raw pointer so that it can test whether the session
  // still exists: without one, the click skips ExitGarage and still loads the menu.
  const Ref<TuningShopSession> shop(session);
  exit->onClick.AddListener([shop] {
    // Has to come before the scene change, while the session can still act on the garage.
    if (shop) shop->ExitGarage();
    SceneManager::LoadScene(scene_names::kMainMenu);
  });
  // Placed after the last canvas child is added, so the layout has the basket and the exit button
  // to work with.
  LayOutGarageScreen(*canvas, session);
}

}  // namespace cc
