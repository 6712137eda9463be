#pragma once
// Switches the main camera between the garage view and a close look at the rear plate, and back
// to where it was; the orbit camera rests meanwhile, so the close look holds.

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cc {

class RearPlateView : public Component {
 public:
  Ref<GameObject> car;
  Ref<GameObject> plateStation;  // the plate editor's volume over the rear plate

  void Toggle();
  bool showingRear() const { return rear_; }

 private:
  bool rear_ = false;
  Vector3 position_;
  Quaternion rotation_;
};

}  // namespace cc
