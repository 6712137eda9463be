#pragma once
// The ears of the scene (on the camera), and the game's master volume.

#include "platform/core/component.h"

namespace cc {

class AudioListener : public Component {
 public:
  // Master volume 0 to 1 for every sound of the run; 1 at start.
  static float volume();
  static void setVolume(float volume);
  // The first active, enabled listener of the scene, or null.
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
