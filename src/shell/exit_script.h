#pragma once
// The back key (Escape on the desktop) quits the game when it is released.

#include "platform/core/component.h"

namespace cc {

class ExitScript : public Component {
 public:
  void Update() override;
};

}  // namespace cc
