#pragma once
// Small pieces every scene set-up uses: the scene's progress manager with the record a first run
// starts from, and the camera with its sun (the object and label pieces are platform/ui's).

#include <string>

#include "platform/base/math.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_building.h"

namespace cc {

class Manager;
struct Datas;

// The record a first run starts from: the showroom's cars with their prices and names.
Datas ConfiguredRecord();
// Every scene that needs the save record carries one of these, created first in the scene so that
// the record is loaded before anything else of the scene reads it.
Manager* AddProgressManager(std::string name = "Manager");
// A camera tagged as the main one and a sun, so that the scene's objects are drawn lit.
GameObject* AddCameraAndSun(Vector3 cameraPosition, Vector3 lookAt);

}  // namespace cc
