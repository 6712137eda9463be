#pragma once
// Gives a car model a random body colour (and material) when it starts, so parked and passing
// cars do not all look alike.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace cc {

class Renderer;

class BodyMaterialSelector : public Component {
 public:
  struct ObjectToColor {
    Ref<Renderer> bodyRenderer;
    std::int32_t materialIndex = 0;
  };

  std::vector<ObjectToColor> objectsToColor;
  std::vector<Color> bodyColors;
  std::vector<MaterialPtr> bodyMaterials;

  void Start() override { ApplyMaterials(); }
  void ApplyMaterials();

  static void SetColor(Material& material, Color color);

 private:
  // A copy of `chosen` (or of the slot's own material) in the colour; false when there is none.
  static bool PaintSlot(Renderer& renderer, int slot, const MaterialPtr& chosen, Color color);
};

}  // namespace cc
