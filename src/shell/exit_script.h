#pragma once
// The back key (Escape on the desktop) when it is released: with a question panel set, it asks
// whether to quit (the panel's own buttons quit or stay); without one, it quits the game.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class ExitScript : public Component {
 public:
  Ref<GameObject> question;
  void Update() override;
};

}  // namespace cc
