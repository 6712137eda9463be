/*
 * Places owned cars at the spawn point and moves control between the cars already placed.
 * Ownership comes from the copy behind BeamngController, not from the save record, while the
 * placed cars and the one under control are kept by VehicleRegistry. Switching and deleting both
 * pick the next car in the registry's order and wrap at the end. isEngineRunning is passed on
 * whenever a car is spawned or handed over.
 */
#include "cars/car_spawn_manager.h"

#include <algorithm>
#include <string>

#include "cars/beamng_controller.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/run_static.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {

RunStatic<Ref<CarSpawnManager>> instance;

// Answers -1 for no car or one not listed. Callers add 1, so that case leads to the first car, at
// position 0.
int PositionOf(const std::vector<Ref<CarController>>& cars, const CarController* car) {
  if (car == nullptr) return -1;
  const auto found = std::find_if(cars.begin(), cars.end(), [car](const Ref<CarController>& listed) { return listed.get() == car; });
  return found == cars.end() ? -1 : static_cast<int>(found - cars.begin());
}

}  // namespace

CarSpawnManager* CarSpawnManager::Instance() { return instance.Get().get(); }

// A second manager does not replace a live first one, so Instance keeps answering the first.
void CarSpawnManager::Awake() {
  if (!instance.Get()) instance = Ref<CarSpawnManager>(this);
}

void CarSpawnManager::SpawnCar(std::int32_t vehicleIndex) {
  const GameObject* point = spawnPoint.get();
  if (point == nullptr) {
    Log::Error("CarSpawnManager: не задана точка спавна!");
    return;
  }
  VehicleKit& kit = VehicleKit::Get();
  if (vehicleIndex < 0 || vehicleIndex >= kit.carCount()) {
    Log::Error(FormatIndexed("CarSpawnManager: Индекс {0} вне диапазона базы машин!", vehicleIndex));
    return;
  }
  if (!BeamngController::IsOwned(vehicleIndex)) {
    // A copy that was never taken, or one from a shorter car list, owns nothing it does not list.
    const auto& copy = BeamngController::avaliableCars();
    // The two warnings only tell why the copy gives no answer; a car listed as not owned gets no
    // log line. NoPanel is shown in all three cases.
    if (!copy)
      Log::Warning("CarSpawnManager: список купленных машин ещё не получен, машина считается не купленной");
    else if (static_cast<std::size_t>(vehicleIndex) >= copy->size())
      Log::Warning(FormatIndexed("CarSpawnManager: в списке купленных машин нет машины {0}, она считается не купленной",
                                 vehicleIndex));
    if (GameObject* panel = NoPanel.get()) panel->SetActive(true);
    return;
  }
  // Control is released before the new car is spawned. The car driven until now is not destroyed
  // here; DeleteActiveCar does that.
  VehicleRegistry::GetOrCreate().DeRegisterPlayer();
  kit.SpawnCar(vehicleIndex, point->transform().position(), point->transform().rotation(), true, true, isEngineRunning);
  Log::Info(FormatIndexed("[CarSpawnManager] Машина {0} успешно заспавнена.", vehicleIndex));
}

void CarSpawnManager::ChangeCarNext() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  if (registry == nullptr) {
    Log::Warning("CarSpawnManager: реестр машин сцены не найден!");
    return;
  }
  // A copy of the list, so the position found below still fits it whatever DeRegisterPlayer does
  // to the registry.
  const std::vector<Ref<CarController>> cars = registry->allVehicles();
  if (cars.empty()) {
    Log::Warning("CarSpawnManager: На сцене нет заспавненных машин для переключения!");
    return;
  }
  // Looked up before DeRegisterPlayer, while activePlayerVehicle still names the current car.
  const int position = PositionOf(cars, registry->activePlayerVehicle.get());
  if (registry->activePlayerVehicle) registry->DeRegisterPlayer();
  // With 3 cars, position 2 gives 3 and wraps to 0; with a single car, control returns to that
  // same car.
  int next = position + 1;
  if (next >= static_cast<int>(cars.size())) next = 0;
  CarController& car = *cars[static_cast<std::size_t>(next)];
  registry->RegisterPlayer(car, true, isEngineRunning);
  Log::Info(FormatIndexed("[CarSpawnManager] Управление переключено на: {0} (Индекс в листе: {1})",
                          car.gameObject().name(), next));
}

void CarSpawnManager::DeleteActiveCar() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  if (registry == nullptr) return;
  CarController* active = registry->activePlayerVehicle.get();
  if (active == nullptr) {
    Log::Warning("[CarSpawnManager] Нет активной машины для удаления!");
    return;
  }
  const std::vector<Ref<CarController>> cars = registry->allVehicles();
  // With no other car to take over, control is released before the car is removed and destroyed.
  if (cars.size() < 2) {
    registry->DeRegisterPlayer();
    registry->Remove(*active);
    Destroy(active->gameObject());
    Log::Info("[CarSpawnManager] Удалена единственная машина. Сцена пуста.");
    return;
  }
  int next = PositionOf(cars, active) + 1;
  if (next >= static_cast<int>(cars.size())) next = 0;
  CarController& successor = *cars[static_cast<std::size_t>(next)];
  // The successor takes control before the old car leaves the registry and is destroyed, so
  // control does not rest on a destroyed car.
  registry->RegisterPlayer(successor, true, isEngineRunning);
  registry->Remove(*active);
  Destroy(active->gameObject());
  Log::Info("[CarSpawnManager] Машина удалена. Управление передано на: " + successor.gameObject().name());
}

}  // namespace cc
