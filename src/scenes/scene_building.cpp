/*
 * Makes the objects that scene set-ups share, each attached to its parent as it is created, and
 * fills the starting save record from the car catalogue before handing it to the progress manager.
 */
#include "scenes/scene_building.h"

#include "platform/car_catalogue.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "progress/manager.h"

namespace cc {

GameObject* Child(GameObject& parent, std::string name) {
  GameObject* child = GameObject::Create(std::move(name));
  child->transform().SetParent(&parent.transform(), false);
  return child;
}

Text* AddText(GameObject& parent, std::string name, std::string initial) {
  auto* text = Child(parent, std::move(name))->AddComponent<Text>();
  text->text = std::move(initial);
  return text;
}

Button* AddButton(GameObject& parent, std::string name, std::string caption) {
  GameObject* object = Child(parent, std::move(name));
  AddText(*object, "Text", std::move(caption));
  return object->AddComponent<Button>();
}

Datas ConfiguredRecord() {
  Datas record;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    // An unreadable catalogue is not fatal: the record goes back with its default tables
    // untouched.
    Log::Error("Car catalogue: " + catalogue.error() + "; the new record's car tables are used");
    return record;
  }
  // The three lists start empty and grow together, one entry per catalogue car, so the same index
  // means the same car in each.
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

Manager* AddProgressManager(std::string name) {
  auto* manager = GameObject::Create(std::move(name))->AddComponent<Manager>();
  manager->myData = ConfiguredRecord();
  return manager;
}

}  // namespace cc
