#pragma once
// One painted body material of a car: takes the kit's body colour and smoothness onto that
// material and records them in the car's customisation record.

#include <cstdint>

#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/vehicle/vehicle_customization.h"

namespace cc {

class Renderer;

class BodyPaintUpgrade : public CarBodyPaint {
 public:
  Ref<CustomizationApplier> modApplier;  // found among the parents at first use when unset
  Ref<Renderer> bodyRenderer;
  std::int32_t index = 0;  // which material of the renderer is painted

  void UpdatePaint(Color color) override;
  void MetallicChanger(float smoothness) override;

 private:
  CustomizationApplier* Applier();
  // The painted material, or none (logged).
  MaterialPtr PaintedMaterial();
  void Store();
};

}  // namespace cc
