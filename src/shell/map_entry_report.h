#pragma once
// Reports map entry once the scene loader has been asked for the map (after the interstitial in
// front of it closes, or at once with none); a second press while one report waits adds none.

#include <string>

#include "platform/core/component.h"

namespace cc {

class MapEntryReport : public Component {
 public:
  std::string mapScene;
  void OnPressed();
  void OnReported() { waiting_ = false; }

 private:
  bool waiting_ = false;
};

}  // namespace cc
