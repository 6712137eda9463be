/*
 * Keeps the list of car templates, puts copies of them into the scene and tracks which car the
 * player drives. An index goes through Model, which may build the template on the spot, and then
 * through Spawn, which copies, places and activates it. A player's copy is then handed to the
 * registry; another copy just gets its two flags. The registry is reached through one shared
 * reference, set by GetOrCreate or by the registry's own Awake.
 */
#include "platform/vehicle/vehicle_kit.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/run_static.h"

namespace cc {

namespace {
RunStatic<Ref<VehicleRegistry>> g_registry;
}  // namespace

// The maker gets one chance: if no engine is running or it returns null, the entry stays without a
// model and later calls return none without trying again. The members written here are mutable
// because a const lookup may have to build.
GameObject* VehicleKit::CarModel::model() const {
  if (make_) {
    // Taken first: whatever the maker does, it runs once.
    const std::function<GameObject*()> make = std::move(make_);
    // A moved-from std::function may still hold something, so it is emptied explicitly; the test
    // above and made() both rely on that.
    make_ = nullptr;
    GameObject* made = nullptr;
    if (Engine* engine = Engine::Current()) engine->MakeOutsideSceneBuild([&] { made = make(); });
    if (made != nullptr) Adopt(*made, keepAcrossScenes_);
    model_ = made;
  }
  return model_.get();
}

CarController* VehicleKit::CarModel::controller() const {
  GameObject* object = model();
  return object != nullptr ? object->GetComponent<CarController>() : nullptr;
}

VehicleKit& VehicleKit::Get() { return Engine::Current()->System<VehicleKit>(); }

GameObject* VehicleKit::Model(int index) const {
  if (index < 0 || index >= carCount()) return nullptr;
  return cars_[static_cast<std::size_t>(index)].model();
}

// Uses Instance rather than GetOrCreate, so adopting a template does not create a registry. Remove
// also clears the player's place if this very car held it.
void VehicleKit::Adopt(GameObject& model, bool keepAcrossScenes) {
  model.SetActive(false);
  if (keepAcrossScenes) DontDestroyOnLoad(model);
  // A template is no car of the scene, even if it was awake before it became one.
  if (VehicleRegistry* registry = VehicleRegistry::Instance())
    if (auto* car = model.GetComponent<CarController>()) registry->Remove(*car);
}

// The maker stays empty here, so made() is true from the start and model() goes straight to the
// stored reference.
void VehicleKit::AddCar(GameObject& model, std::string displayName, bool keepAcrossScenes) {
  Adopt(model, keepAcrossScenes);
  CarModel car;
  car.displayName = std::move(displayName);
  car.model_ = &model;
  car.keepAcrossScenes_ = keepAcrossScenes;
  cars_.push_back(std::move(car));
}

void VehicleKit::AddCarMadeOnFirstUse(std::string displayName, std::function<GameObject*()> make) {
  CarModel car;
  car.displayName = std::move(displayName);
  car.make_ = std::move(make);
  cars_.push_back(std::move(car));
}

// The index is checked here as well as in Model, so that the log can tell a bad index from a model
// that is gone.
CarController* VehicleKit::SpawnCar(int index, Vector3 position, Quaternion rotation, bool registerAsPlayer,
                                    bool controllable, bool engineRunning) {
  if (index < 0 || index >= carCount()) {
    Log::Error("VehicleKit: no car model at index " + std::to_string(index));
    return nullptr;
  }
  GameObject* model = Model(index);
  if (model == nullptr) {
    Log::Error("VehicleKit: the car model at index " + std::to_string(index) + " is gone");
    return nullptr;
  }
  return Spawn(*model, position, rotation, registerAsPlayer, controllable, engineRunning);
}

CarController* VehicleKit::Spawn(const GameObject& model, Vector3 position, Quaternion rotation, bool registerAsPlayer,
                                 bool controllable, bool engineRunning) {
  if (model.GetComponent<CarController>() == nullptr) {
    Log::Error("VehicleKit: " + model.name() + " has no CarController");
    return nullptr;
  }
  GameObject* copy = Instantiate(model);
  if (copy == nullptr) return nullptr;
  // Placed before it is activated, so whatever runs on activation finds the car at its final
  // position.
  copy->transform().setPosition(position);
  copy->transform().setRotation(rotation);
  copy->SetActive(true);
  auto* car = copy->GetComponent<CarController>();
  if (registerAsPlayer) {
    VehicleRegistry::GetOrCreate().RegisterPlayer(*car, controllable, engineRunning);
  } else {
    car->SetCanControl(controllable);
    car->SetEngine(engineRunning);
  }
  return car;
}

// ---------------------------------------------------------------------------------------------

VehicleRegistry* VehicleRegistry::Instance() { return g_registry.Get().get(); }

VehicleRegistry& VehicleRegistry::GetOrCreate() {
  if (VehicleRegistry* live = Instance()) return *live;
  GameObject* object = GameObject::Create("VehicleRegistry");
  auto* registry = object->AddComponent<VehicleRegistry>();
  g_registry.Get() = registry;  // also when the object wakes later, as in a scene's set-up
  return *registry;
}

// The first registry wins: one that wakes while another is live does not displace it. A reference
// to a destroyed registry tests as empty, so a later one can take over.
void VehicleRegistry::Awake() {
  if (!g_registry.Get()) g_registry.Get() = this;
}

// Dead references are dropped on each call. The result is the registry's own list, not a copy, so
// adding or removing cars while looping over it invalidates the loop.
const std::vector<Ref<CarController>>& VehicleRegistry::allVehicles() {
  std::erase_if(vehicles_, [](const Ref<CarController>& car) { return !car; });
  return vehicles_;
}

// A car already listed keeps its place, so repeated calls neither duplicate it nor change the
// order.
void VehicleRegistry::Add(CarController& car) {
  for (const Ref<CarController>& listed : vehicles_)
    if (listed.get() == &car) return;
  vehicles_.emplace_back(&car);
}

void VehicleRegistry::Remove(CarController& car) {
  std::erase_if(vehicles_, [&car](const Ref<CarController>& listed) { return !listed || listed.get() == &car; });
  if (activePlayerVehicle.get() == &car) activePlayerVehicle.reset();
}

// Registering the current player car again skips the handover and just applies the flags. The
// previous car has to be read before its place is overwritten.
void VehicleRegistry::RegisterPlayer(CarController& car, bool controllable, bool engineRunning) {
  Add(car);
  // One car follows the player's inputs: the previous player car is left standing.
  if (CarController* previous = activePlayerVehicle.get(); previous != nullptr && previous != &car)
    previous->SetCanControl(false);
  activePlayerVehicle = &car;
  car.externalController = false;
  car.SetCanControl(controllable);
  car.SetEngine(engineRunning);
}

// Only control is taken away; the engine is left as it was.
void VehicleRegistry::DeRegisterPlayer() {
  if (CarController* car = activePlayerVehicle.get()) car->SetCanControl(false);
  activePlayerVehicle.reset();
}

}  // namespace cc
