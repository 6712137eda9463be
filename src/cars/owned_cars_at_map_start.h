#pragma once
// Takes the shared ownership copy once the map's record is loaded, so the spawn buttons know the
// player's cars however the map was entered.

#include "platform/core/component.h"

namespace cc {

class OwnedCarsAtMapStart : public Component {
 public:
  void Start() override;
};

}  // namespace cc
