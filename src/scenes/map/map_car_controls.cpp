/*
 * Sets up the objects that place, switch and remove the player's cars, and the buttons that work
 * them. The chosen car's spawner uses the start point itself, while the manager for later cars
 * gets a separate point that begins there. Previous, next and place call the picker on the panel;
 * switch and remove go straight to the manager. The spawner and the manager are returned so that
 * the caller can wire them further.
 */
#include "scenes/map/map_car_controls.h"

#include "cars/car_spawn_manager.h"
#include "cars/car_spawn_picker.h"
#include "cars/owned_cars_at_map_start.h"
#include "cars/selected_car_spawner.h"
#include "cars/spawn_point_near_car.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"
#include "scenes/map/map_hud_place.h"

namespace cc {

// Two components keep the address of `start`, so that object has to outlive them.
MapCarControls BuildMapCarControls(GameObject& canvas, GameObject& start, const CityLayout& city) {
  GameObject::Create("OwnedCarsAtMapStart")->AddComponent<OwnedCarsAtMapStart>();
  auto* chosen = GameObject::Create("SelectedCarSpawner")->AddComponent<SelectedCarSpawner>();
  chosen->spawnPosition = &start;
  chosen->selectedIndex = 0;

  // The point takes over the pose of `start`, so it has a usable place before its own component
  // first runs, and moving it later leaves `start` alone.
  GameObject* point = GameObject::Create("CarSpawnPoint");
  point->transform().setPosition(start.transform().position());
  point->transform().setRotation(start.transform().rotation());
  auto* follow = point->AddComponent<SpawnPointNearCar>();
  follow->city = city;
  follow->start = &start;

  auto* manager = GameObject::Create("CarSpawnManager")->AddComponent<CarSpawnManager>();
  manager->spawnPoint = point;

  // Down the left side under the menu button: the picked car's name, previous and next side by
  // side, then place, switch and remove.
  using namespace map_hud;
  GameObject* panel = Child(canvas, "CarSpawnPanel");
  auto* picker = panel->AddComponent<CarSpawnPicker>();
  picker->pickedName = AddText(*panel, "CarPickName", "", 18);
  picker->pickedName->color = Color::White();
  picker->pickedName->alignment = TextAnchor::MiddleLeft;
  PinTopLeft(picker->pickedName->gameObject(), {kEdge, kCarsTop}, {kLeftColumn, 24});
  // Two halves and the gap of 6 fill the column: (280 - 6) / 2 = 137, so the right button starts
  // at 16 + 137 + 6 = 159 and ends at 296, flush with the full-width buttons.
  const float half = (kLeftColumn - 6) / 2;
  Button* previous = Localized(AddButton(*panel, "CarPickPrevious", ""), "map.carPrevious");
  previous->onClick.AddListener(picker, &CarSpawnPicker::Previous);
  PinTopLeft(previous->gameObject(), {kEdge, kCarsTop - 24}, {half, kRow});
  Button* next = Localized(AddButton(*panel, "CarPickNext", ""), "map.carNext");
  next->onClick.AddListener(picker, &CarSpawnPicker::Next);
  PinTopLeft(next->gameObject(), {kEdge + half + 6, kCarsTop - 24}, {half, kRow});
  Button* place = Localized(AddButton(*panel, "SpawnCarButton", ""), "map.placeCar");
  place->onClick.AddListener(picker, &CarSpawnPicker::SpawnPicked);
  Button* change = Localized(AddButton(*panel, "ChangeCarButton", ""), "map.switchCar");
  change->onClick.AddListener(manager, &CarSpawnManager::ChangeCarNext);
  Button* remove = Localized(AddButton(*panel, "DeleteCarButton", ""), "map.removeCar");
  remove->onClick.AddListener(manager, &CarSpawnManager::DeleteActiveCar);
  // The name and the previous/next row come first: -94 - 24 - 44 = -162, then -206 and -250 for
  // the other two buttons. `kSirenTop` counts on these four rows, so a new button here has to move
  // it too.
  float y = kCarsTop - 24 - kRowStep;
  for (Button* button : {place, change, remove}) {
    PinTopLeft(button->gameObject(), {kEdge, y}, {kLeftColumn, kRow});
    y -= kRowStep;
  }

  // Over the middle of the screen when a car the player does not own is picked.
  GameObject* notOwned = Child(canvas, "CarNotOwnedPanel");
  Pin(*notOwned, {0.5f, 0.6f}, {0.5f, 0.5f}, {}, {520, 100});
  Image* back = notOwned->AddComponent<Image>();
  back->color = {0.05f, 0.07f, 0.1f, 0.85f};
  back->raycastTarget = false;
  Text* notOwnedText = Localized(AddText(*notOwned, "CarNotOwnedText", "", 18), "map.carNotOwned");
  notOwnedText->color = Color::White();
  notOwnedText->alignment = TextAnchor::MiddleCenter;
  Pin(notOwnedText->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -8}, {500, 40});
  Button* ok = Localized(AddButton(*notOwned, "CarNotOwnedClose", ""), "common.ok");
  ok->onClick.AddListener(notOwned, [](GameObject& shown) { shown.SetActive(false); });
  Pin(ok->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 8}, {160, kRow});
  notOwned->SetActive(false);
  // The manager gets the panel already hidden; OK hides it again without going through the
  // manager.
  manager->NoPanel = notOwned;
  return {chosen, manager};
}

}  // namespace cc
