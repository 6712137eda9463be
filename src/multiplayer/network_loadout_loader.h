#pragma once
// Applies a networked car's look handed over in its creation data (a VehicleFullSaveData text as
// the first item): the customisation record, and the plate digits to the digit controller on the
// same object.

#include "platform/core/component.h"

namespace cc {

class CustomizationApplier;

class NetworkLoadoutLoader : public Component {
 public:
  Ref<CustomizationApplier> customization;

  void Awake() override;
  void Start() override;
};

}  // namespace cc
