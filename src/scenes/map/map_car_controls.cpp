#include "scenes/map/map_car_controls.h"

#include "cars/car_spawn_manager.h"
#include "cars/car_spawn_picker.h"
#include "cars/owned_cars_at_map_start.h"
#include "cars/selected_car_spawner.h"
#include "cars/spawn_point_near_car.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {

MapCarControls BuildMapCarControls(GameObject& canvas, GameObject& start, const CityLayout& city) {
  GameObject::Create("OwnedCarsAtMapStart")->AddComponent<OwnedCarsAtMapStart>();
  auto* chosen = GameObject::Create("SelectedCarSpawner")->AddComponent<SelectedCarSpawner>();
  chosen->spawnPosition = &start;
  chosen->selectedIndex = 0;

  GameObject* point = GameObject::Create("CarSpawnPoint");
  point->transform().setPosition(start.transform().position());
  point->transform().setRotation(start.transform().rotation());
  auto* follow = point->AddComponent<SpawnPointNearCar>();
  follow->city = city;
  follow->start = &start;

  auto* manager = GameObject::Create("CarSpawnManager")->AddComponent<CarSpawnManager>();
  manager->spawnPoint = point;

  GameObject* panel = Child(canvas, "CarSpawnPanel");
  auto* picker = panel->AddComponent<CarSpawnPicker>();
  picker->pickedName = AddText(*panel, "CarPickName", "", 18);
  picker->pickedName->color = Color::White();
  Localized(AddButton(*panel, "CarPickPrevious", ""), "map.carPrevious")->onClick.AddListener(picker, &CarSpawnPicker::Previous);
  Localized(AddButton(*panel, "CarPickNext", ""), "map.carNext")->onClick.AddListener(picker, &CarSpawnPicker::Next);
  Localized(AddButton(*panel, "SpawnCarButton", ""), "map.placeCar")->onClick.AddListener(picker, &CarSpawnPicker::SpawnPicked);
  Localized(AddButton(*panel, "ChangeCarButton", ""), "map.switchCar")->onClick.AddListener(manager, &CarSpawnManager::ChangeCarNext);
  Localized(AddButton(*panel, "DeleteCarButton", ""), "map.removeCar")
      ->onClick.AddListener(manager, &CarSpawnManager::DeleteActiveCar);

  GameObject* notOwned = Child(canvas, "CarNotOwnedPanel");
  Localized(AddText(*notOwned, "CarNotOwnedText", "", 18), "map.carNotOwned")->color = Color::White();
  Localized(AddButton(*notOwned, "CarNotOwnedClose", ""), "common.ok")
      ->onClick.AddListener(notOwned, [](GameObject& panel) { panel.SetActive(false); });
  notOwned->SetActive(false);
  manager->NoPanel = notOwned;
  return {chosen, manager};
}

}  // namespace cc
