#pragma once
// The showroom: a copy of each car of the vehicle kit's list stands on the turntable, one shown
// at a time, each placed when it is first shown. The player steps through them, buys the shown car with money and chooses it as the
// car to drive; the choice is stored for the map's car spawner.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class CarCamera;
class CarController;
class Text;

class CarShowroom : public Component {
 public:
  // The chosen car index, read by the map's spawner.
  static constexpr const char* kSelectedCarKey = "SelectedRCCVehicle";

  // The showroom copy of each car, by car index; empty until the car is first shown.
  std::vector<Ref<CarController>> _spawnedVehicles;
  Ref<GameObject> spawnPosition;
  std::int32_t selectedIndex = 0;
  Ref<CarCamera> selectionCamera;  // empty at start: the kit's player camera
  Ref<Button> SelectButton;
  Ref<GameObject> BuyButton;
  Ref<GameObject> NoPanel;
  Ref<Text> currentCarPrice;
  Ref<Text> currentCarName;  // the shown car's name, may be none

  void Start() override;

  void NextVehicle();
  void PreviousVehicle();
  void SpawnExactVehicle(std::int32_t index);
  void SpawnVehicle();
  void BuyVehicle();
  void SelectVehicle();
  void DeSelectVehicle();

  // Whether the save record marks the shown car as owned (false without record or entry).
  bool ShownCarOwned() const;
  CarController* ShownCar() const;

 private:
  Routine Checker();
  void IfSmth();
  void SetOrbit(bool on);
  // The copy of the car at `index`, placed hidden on the stand on the first ask.
  CarController* PlacedCopy(int index);
  int CarCount() const { return static_cast<int>(_spawnedVehicles.size()); }

  std::vector<bool> placeTried_;
};

}  // namespace cc
