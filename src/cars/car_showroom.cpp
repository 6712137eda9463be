/*
 * Runs a turntable of cars that are browsed, bought and chosen through one shared index,
 * selectedIndex. The stepping methods only move the index and then call SpawnVehicle, which brings
 * it into range, shows that car's copy and sets name, price and buttons from the save record.
 * Buying changes money and ownership in that record and saves it, while choosing writes the index
 * to the preferences. Start has to run first, because the car count is the size of the list it
 * fills.
 */
#include "cars/car_showroom.h"

#include <cstddef>
#include <string>

#include "analytics/analytics_data_collector.h"
#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"

namespace cc {

namespace {

// Null both without a manager and before its record exists. The pointer leads into the manager's
// own data, so a write through it changes the live record.
Datas* SaveRecord() {
  Manager* manager = Manager::Instance();
  return manager != nullptr && manager->myData ? &*manager->myData : nullptr;
}

// Null for an absent list or an index outside it: with three prices, 0 to 2 give an entry and 3
// gives null.
template <class T>
const T* Entry(const std::optional<std::vector<T>>& list, int index) {
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
  return &(*list)[static_cast<std::size_t>(index)];
}

// vector<bool> hands out no addresses: the ownership entry is answered by value.
std::optional<bool> OwnedEntry(const Datas& record, int index) {
  // An empty answer means there is no entry at all, which callers keep apart from an entry that
  // says not owned.
  const auto& cars = record.availableCars;
  if (!cars || index < 0 || static_cast<std::size_t>(index) >= cars->size()) return std::nullopt;
  return (*cars)[static_cast<std::size_t>(index)];
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void Show(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject().SetActive(shown);
}

}  // namespace

void CarShowroom::Start() {
  VehicleRegistry& registry = VehicleRegistry::GetOrCreate();
  if (!selectionCamera) selectionCamera = registry.activePlayerCamera;
  // A place per car of the kit; each car is placed (and its model built) when first shown.
  _spawnedVehicles.assign(static_cast<std::size_t>(VehicleKit::Get().carCount()), Ref<CarController>());
  // Must match the list of places in size, since PlacedCopy uses one index for both.
  placeTried_.assign(_spawnedVehicles.size(), false);
  // Needs both lists sized: with no places it would only log a warning and return.
  SpawnVehicle();
  SetOrbit(true);
  StartCoroutine(Checker());
}

// Does not check the index; SpawnVehicle brings it into range before calling.
CarController* CarShowroom::PlacedCopy(int index) {
  const auto at = static_cast<std::size_t>(index);
  if (!placeTried_[at]) {
    // Marked before the attempt, so a car whose placing fails is tried once and not again at every
    // visit.
    placeTried_[at] = true;
    const GameObject* stand = spawnPosition.get();
    const Vector3 position = stand != nullptr ? stand->transform().position() : transform().position();
    const Quaternion rotation = stand != nullptr ? stand->transform().rotation() : transform().rotation();
    // A model that cannot be placed keeps its index as an empty place.
    _spawnedVehicles[at] = VehicleKit::Get().SpawnCar(index, position, rotation, false, false, false);
  }
  return _spawnedVehicles[at].get();
}

// Wraps past the end: with five cars, 4 becomes 5 and then 0.
void CarShowroom::NextVehicle() {
  ++selectedIndex;
  if (selectedIndex >= CarCount()) selectedIndex = 0;
  SpawnVehicle();
}

// Wraps below the start: with five cars, 0 becomes -1 and then 4.
void CarShowroom::PreviousVehicle() {
  --selectedIndex;
  if (selectedIndex < 0) selectedIndex = CarCount() - 1;
  SpawnVehicle();
}

// Takes the index as given and leaves the range check to SpawnVehicle, so 7 in a list of five
// shows car 0.
void CarShowroom::SpawnExactVehicle(std::int32_t index) {
  selectedIndex = index;
  SpawnVehicle();
}

// Null for an index out of range and also for a car whose place is empty.
CarController* CarShowroom::ShownCar() const {
  if (selectedIndex < 0 || selectedIndex >= CarCount()) return nullptr;
  return _spawnedVehicles[static_cast<std::size_t>(selectedIndex)].get();
}

bool CarShowroom::ShownCarOwned() const {
  const Datas* record = SaveRecord();
  return record != nullptr && OwnedEntry(*record, selectedIndex).value_or(false);
}

void CarShowroom::SpawnVehicle() {
  if (CarCount() == 0) {
    Log::Warning("CarShowroom: в списке нет машин для показа");
    return;
  }
  if (selectedIndex < 0 || selectedIndex >= CarCount()) {
    Log::Warning(FormatIndexed("CarShowroom: индекс {0} вне списка из {1} машин, показана машина 0", selectedIndex,
                               CarCount()));
    selectedIndex = 0;
  }
  // The previously shown index is not remembered, so every placed copy is hidden before one is
  // shown.
  for (const Ref<CarController>& car : _spawnedVehicles)
    if (car) car->gameObject().SetActive(false);
  if (CarController* shown = PlacedCopy(selectedIndex)) {
    shown->gameObject().SetActive(true);
    // OrbitFitsShownCar reads this registration to set the camera distance for the car on show.
    VehicleRegistry::GetOrCreate().activePlayerVehicle = shown;
  }
  if (Text* name = currentCarName.get()) {
    const auto& cars = VehicleKit::Get().cars();
    name->text = selectedIndex < static_cast<int>(cars.size()) ? cars[static_cast<std::size_t>(selectedIndex)].displayName
                                                                : std::string();
  }

  const Datas* record = SaveRecord();
  // A missing entry is only reported here; ShownCarOwned then answers false and the car gets the
  // buy button.
  if (record != nullptr && !OwnedEntry(*record, selectedIndex))
    Log::Warning(FormatIndexed("CarShowroom: у машины {0} нет записи о покупке, она считается не купленной", selectedIndex));
  if (ShownCarOwned()) {
    if (Text* text = currentCarPrice.get()) text->text.clear();
    Show(BuyButton, false);
    Show(SelectButton, true);
    return;
  }
  Show(BuyButton, true);
  const std::int64_t* price = record != nullptr ? Entry(record->priceList, selectedIndex) : nullptr;
  // The dash stands for a missing price; a price of zero is still printed as a number.
  if (Text* text = currentCarPrice.get()) text->text = price != nullptr ? FormatInt64(*price, "N0") : "—";
  Log::Info("pokupay, rabotaet");
  Show(SelectButton, false);
}

// Every check comes before the first write, so a refused purchase leaves money and ownership as
// they were.
void CarShowroom::BuyVehicle() {
  Manager* manager = Manager::Instance();
  Datas* record = SaveRecord();
  if (record == nullptr) {
    Log::Error("CarShowroom: нет менеджера прогресса, покупка невозможна");
    return;
  }
  // Without this check a second press would charge again for the same car.
  if (ShownCarOwned()) {
    Log::Warning(FormatIndexed("CarShowroom: машина {0} уже куплена, повторная покупка отменена", selectedIndex));
    return;
  }
  const std::int64_t* price = Entry(record->priceList, selectedIndex);
  // Subtracting a negative price would add money, and without an ownership entry the write further
  // down would land outside the list.
  if (price == nullptr || *price < 0 || !OwnedEntry(*record, selectedIndex)) {
    Log::Warning(FormatIndexed("CarShowroom: машина {0} не продаётся: нет цены или записи о покупке", selectedIndex));
    return;
  }
  // Exactly enough money passes: 500 against a price of 500 leaves 0.
  if (record->moneyFinance < *price) {
    Show(NoPanel, true);
    Show(SelectButton, false);
    return;
  }
  // Money and ownership change together before the UI update and the save, so both work from the
  // finished purchase.
  record->moneyFinance -= *price;
  (*record->availableCars)[static_cast<std::size_t>(selectedIndex)] = true;
  manager->UpdateUI();
  Show(BuyButton, false);
  Show(SelectButton, true);
  const GameObject* model = VehicleKit::Get().Model(selectedIndex);
  // A car without a model is reported by its index, for example "#3".
  const std::string name = model != nullptr ? model->name() : FormatIndexed("#{0}", selectedIndex);
  AnalyticsDataCollector::Instance().OnCarPurchased(name);
  manager->SaveData();
}

void CarShowroom::SelectVehicle() {
  // Only a bought car may be driven: a stored choice is what the map places.
  if (!ShownCarOwned()) {
    Log::Warning(FormatIndexed("CarShowroom: машина {0} не куплена и не может быть выбрана", selectedIndex));
    return;
  }
  PlayerPrefs::SetInt(kSelectedCarKey, selectedIndex);
  PlayerPrefs::Save();
  // The orbit stops once a car is chosen; DeSelectVehicle turns it on again.
  SetOrbit(false);
}

// Puts the chosen car back on the stand as a still exhibit: player registration dropped, engine
// off, controls off.
void CarShowroom::DeSelectVehicle() {
  VehicleRegistry::GetOrCreate().DeRegisterPlayer();
  CarController* car = ShownCar();
  if (car == nullptr) return;
  const GameObject* stand = spawnPosition.get();
  const Vector3 position = stand != nullptr ? stand->transform().position() : transform().position();
  const Quaternion rotation = stand != nullptr ? stand->transform().rotation() : transform().rotation();
  car->transform().setPosition(position);
  car->transform().setRotation(rotation);
  car->KillEngine();
  car->SetCanControl(false);
  if (Rigidbody* body = car->rigidbody()) {
    // The physics body holds its own pose and speeds, so moving the transform alone could leave
    // the car rolling off the stand.
    body->Teleport(position, rotation);
    body->ResetInertiaTensor();
    body->setVelocity({});
    body->setAngularVelocity({});
  }
  SetOrbit(true);
}

void CarShowroom::SetOrbit(bool on) {
  CarCamera* camera = selectionCamera.get();
  if (camera == nullptr) return;
  if (CarSelectionOrbit* orbit = camera->carSelectionOrbit()) orbit->setEnabled(on);
}

// Begins a frame and a second after the start, then repeats about five times a second without an
// end of its own.
Routine CarShowroom::Checker() {
  co_await NextFrame();
  co_await WaitForSeconds(1);
  for (;;) {
    IfSmth();
    co_await WaitForSeconds(0.2);
  }
}

// Acts for car 0 only, and makes the button clickable without making it visible; visibility stays
// with SpawnVehicle and BuyVehicle.
void CarShowroom::IfSmth() {
  if (selectedIndex == 0)
    if (Button* select = SelectButton.get()) select->setInteractable(true);
}

}  // namespace cc
