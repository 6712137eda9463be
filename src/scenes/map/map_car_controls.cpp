#include "scenes/map/map_car_controls.h"

#include "cars/car_spawn_manager.h"
#include "cars/car_spawn_picker.h"
#include "cars/owned_cars_at_map_start.h"
#include "cars/selected_car_spawner.h"
#include "cars/spawn_point_near_car.h"
#include "platform/ui/ui.h"
#include "scenes/common/scene_building.h"

namespace cc {

void BuildMapCarControls(GameObject& canvas, GameObject& start, const CityLayout& city) {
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
  const Ref<CarSpawnPicker> pick(picker);
  AddButton(*panel, "CarPickPrevious", "◀ Машина")->onClick.AddListener([pick] {
    if (pick) pick->Previous();
  });
  AddButton(*panel, "CarPickNext", "Машина ▶")->onClick.AddListener([pick] {
    if (pick) pick->Next();
  });
  AddButton(*panel, "SpawnCarButton", "Поставить машину")->onClick.AddListener([pick] {
    if (pick) pick->SpawnPicked();
  });
  const Ref<CarSpawnManager> spawner(manager);
  AddButton(*panel, "ChangeCarButton", "Сменить машину")->onClick.AddListener([spawner] {
    if (spawner) spawner->ChangeCarNext();
  });
  AddButton(*panel, "DeleteCarButton", "Убрать машину")->onClick.AddListener([spawner] {
    if (spawner) spawner->DeleteActiveCar();
  });

  GameObject* notOwned = Child(canvas, "CarNotOwnedPanel");
  AddText(*notOwned, "CarNotOwnedText", "Эта машина не куплена", 18)->color = Color::White();
  const Ref<GameObject> notOwnedPanel(notOwned);
  AddButton(*notOwned, "CarNotOwnedClose", "Понятно")->onClick.AddListener([notOwnedPanel] {
    if (notOwnedPanel) notOwnedPanel->SetActive(false);
  });
  notOwned->SetActive(false);
  manager->NoPanel = notOwned;
}

}  // namespace cc
