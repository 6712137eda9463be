#pragma once
// The map's car controls: the chosen car placed at the start through SelectedCarSpawner, and the
// HUD panel of the spawn manager (pick a car, place it, switch control, remove the car driven).

#include "platform/core/game_object.h"

namespace cc {

class CarSpawnManager;
class SelectedCarSpawner;
struct CityLayout;

struct MapCarControls {
  Ref<SelectedCarSpawner> chosenCar;  // places the car chosen in the showroom
  Ref<CarSpawnManager> spawnManager;
};

// `start` is where the chosen car stands at first; new cars are placed on the road ahead of the
// car driven (or behind it when ahead is no road).
MapCarControls BuildMapCarControls(GameObject& canvas, GameObject& start, const CityLayout& city);

}  // namespace cc
