#pragma once
// Asks, when its scene starts, for the state of the asset pack that holds the game's data, logs
// each pack's status and then frees the assets nothing uses. No status stops the game.

#include "platform/core/component.h"

namespace cc {

class AssetPackDeliveryHandler : public Component {
 public:
  // Used when the build names no data pack.
  static constexpr const char* kDefaultDataPack = "data";

  void Start() override;
};

}  // namespace cc
