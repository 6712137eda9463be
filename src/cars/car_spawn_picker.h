#pragma once
// The map's car picker beside the spawn manager's buttons: steps through the kit's car list,
// names the car it points at (and whether it is owned, by the shared copy), and places it through
// the live CarSpawnManager.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;

class CarSpawnPicker : public Component {
 public:
  std::int32_t pickedIndex = 0;
  Ref<Text> pickedName;

  void Start() override;
  void Next();
  void Previous();
  // Places the picked car through CarSpawnManager::Instance(); logged when there is none.
  void SpawnPicked();
  void Refresh();
};

}  // namespace cc
