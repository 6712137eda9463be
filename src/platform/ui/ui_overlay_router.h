#pragma once
// Esc and the gamepad's back go to the overlay on top first: at the start of a frame, before the
// game's components read the keys, a press closes the topmost overlay and the game never sees
// that press or its release (Esc on an ad must not quit the game, nor pause the drive).

#include "platform/core/engine.h"

namespace cc {

class UiOverlayRouter : public EngineSystem {
 public:
  void OnFrameStart() override;
};

}  // namespace cc
