#include "scenes/main_menu_scene.h"

#include "platform/car_catalogue.h"
#include "platform/engine.h"
#include "progress/manager.h"

namespace cc {

namespace {

// The record a first run starts from: the showroom's cars with their prices and names.
Datas ConfiguredRecord() {
  Datas record;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    Log::Error("MainMenu: " + catalogue.error() + "; the new record's car tables are used");
    return record;
  }
  record.availableCars.emplace();
  record.priceList.emplace();
  record.nameCars.emplace();
  for (const CarCatalogueEntry& car : catalogue.value().cars) {
    record.availableCars->push_back(car.ownedAtStart);
    record.priceList->push_back(car.price);
    record.nameCars->push_back(car.name);
  }
  return record;
}

}  // namespace

void BuildMainMenuScene() {
  GameObject* menu = GameObject::Create("MainMenu");

  GameObject* progress = GameObject::Create("Manager");
  progress->transform().SetParent(&menu->transform(), false);
  auto* manager = progress->AddComponent<Manager>();
  manager->myData = ConfiguredRecord();
}

}  // namespace cc
