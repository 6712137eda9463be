#pragma once
// The vehicle kit: the ordered list of car models (each made when first asked for, or given
// ready-made), spawning them, the scene's registry of cars (the player's car, every car in
// registration order, the player camera), the player's driving inputs and the kit's settings.
// Cars, wheels, cameras and customisation are in the headers included below.

#include <functional>
#include <string>
#include <vector>

#include "platform/vehicle/car_controller.h"
#include "platform/core/engine.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/vehicle/vehicle_cameras.h"
#include "platform/vehicle/vehicle_customization.h"

namespace cc {

struct VehicleKitSettings {
  int maxFrameRate = 60;
};

class VehicleKit final : public EngineSystem {
 public:
  // A car model: a template object carrying a CarController, kept inactive, and its name for
  // the player. A model listed with its maker is made on the first ask (outside whatever scene
  // set-up is running, as if at start-up); one that could not be made, or was destroyed, is none.
  class CarModel {
   public:
    std::string displayName;

    GameObject* model() const;
    CarController* controller() const;
    bool made() const { return !make_; }

   private:
    friend class VehicleKit;
    mutable Ref<GameObject> model_;
    mutable std::function<GameObject*()> make_;
    bool keepAcrossScenes_ = true;
  };

  static VehicleKit& Get();

  const std::vector<CarModel>& cars() const { return cars_; }
  int carCount() const { return static_cast<int>(cars_.size()); }
  // The model at `index`, made now if it was not yet; none for a bad index.
  GameObject* Model(int index) const;
  // Appends a model; it is deactivated and, unless told otherwise, survives scene changes.
  void AddCar(GameObject& model, std::string displayName, bool keepAcrossScenes = true);
  // Appends a car whose model `make` builds (standing at the origin) when it is first asked for.
  void AddCarMadeOnFirstUse(std::string displayName, std::function<GameObject*()> make);
  void ClearCars() { cars_.clear(); }

  // Places a copy of the model at `index`; nullptr (logged) for a bad index or model.
  CarController* SpawnCar(int index, Vector3 position, Quaternion rotation, bool registerAsPlayer, bool controllable,
                          bool engineRunning);
  static CarController* Spawn(const GameObject& model, Vector3 position, Quaternion rotation, bool registerAsPlayer,
                              bool controllable, bool engineRunning);

  VehicleInputs& playerInputs() { return playerInputs_; }
  VehicleKitSettings& settings() { return settings_; }

 private:
  static void Adopt(GameObject& model, bool keepAcrossScenes);

  std::vector<CarModel> cars_;
  VehicleInputs playerInputs_;
  VehicleKitSettings settings_;
};

// The cars of the scene. One per scene, made on first use.
class VehicleRegistry final : public Component {
 public:
  static VehicleRegistry* Instance();  // the live registry, or none
  static VehicleRegistry& GetOrCreate();

  Ref<CarController> activePlayerVehicle;
  Ref<CarCamera> activePlayerCamera;

  // Every car enabled in the scene, in the order it first appeared; destroyed ones drop out.
  const std::vector<Ref<CarController>>& allVehicles();

  // The car becomes the player's car with the two flags; a previous player car stays where it
  // is, out of the player's control.
  void RegisterPlayer(CarController& car, bool controllable, bool engineRunning);
  // The player's car leaves the registry's player place and the player's control; it stays
  // in the scene and in allVehicles.
  void DeRegisterPlayer();

  void Add(CarController& car);
  void Remove(CarController& car);

  void Awake() override;

 private:
  std::vector<Ref<CarController>> vehicles_;
};

}  // namespace cc
