#pragma once
// What the map makes ahead of its build while the scene loader's screen waits: the city's
// navigation mesh on a worker thread (read back from the data folder when stored there), and on
// one frame of the wait the model of the car the map will place.

#include "shell/scene_preparation.h"

namespace cc {

ScenePreparationStep PrepareMap();

}  // namespace cc
