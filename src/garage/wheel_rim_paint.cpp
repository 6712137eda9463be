/*
 * Keeps the requested colour first, then finds a renderer if none is set and colours one of its
 * materials.
 */
#include "garage/wheel_rim_paint.h"

#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace cc {

void WheelRimPaint::Paint(Color color) {
  paintColor = color;
  // The value -1 ends quietly; another index outside the material list, or an empty material slot,
  // is logged as an error and leaves appliedColor unchanged.
  if (materialIndex == -1) return;
  if (!meshRenderer) meshRenderer = GetComponentInChildren<MeshRenderer>();
  MeshRenderer* renderer = meshRenderer.get();
  if (renderer == nullptr) {
    Log::Error("Mesh renderer couldn't found this wheel named " + name() + "!");
    return;
  }
  const auto& materials = renderer->materials();
  if (materialIndex < 0 || materialIndex >= static_cast<std::int32_t>(materials.size()) ||
      !materials[static_cast<std::size_t>(materialIndex)]) {
    Log::Error("Rim material " + std::to_string(materialIndex) + " is missing on the wheel named " + name() + "!");
    return;
  }
  materials[static_cast<std::size_t>(materialIndex)]->SetColor(keyword, color);
  appliedColor = color;
}

}  // namespace cc
