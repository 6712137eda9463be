/*
 * Puts a colour or a smoothness onto one material of a car's body renderer and records the same
 * value in the car's loadout. Both setters run in one order: resolve the material, change it,
 * remember the applied value, update the loadout, then let Store decide whether to save. A missing
 * renderer or material stops them at the first step, so nothing is recorded that the body does not
 * show.
 */
#include "garage/body_paint_upgrade.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/renderer.h"

namespace cc {

namespace {
constexpr const char* kNoRenderer = "Body renderer is not selected for this painter!";
}  // namespace

CustomizationApplier* BodyPaintUpgrade::Applier() {
  if (!modApplier) modApplier = GetComponentInParent<CustomizationApplier>();
  return modApplier.get();
}

MaterialPtr BodyPaintUpgrade::PaintedMaterial() {
  Renderer* renderer = bodyRenderer.get();
  if (renderer == nullptr) {
    Log::Error(kNoRenderer);
    return nullptr;
  }
  const auto& materials = renderer->materials();
  // The range is tested before the element is read, and a negative index is refused before the
  // cast, where -1 would become a huge unsigned position.
  if (index < 0 || index >= static_cast<std::int32_t>(materials.size()) || !materials[static_cast<std::size_t>(index)]) {
    Log::Error("Body material " + std::to_string(index) + " is missing on " + renderer->name());
    return nullptr;
  }
  return materials[static_cast<std::size_t>(index)];
}

// A network copy shows another player's record: it is never stored on this device.
void BodyPaintUpgrade::Store() {
  CustomizationApplier* car = Applier();
  if (car != nullptr && car->autoLoadLoadout) car->SaveLoadout();
}

void BodyPaintUpgrade::UpdatePaint(Color color) {
  const MaterialPtr material = PaintedMaterial();
  if (!material) return;
  material->setColor(color);
  appliedColor = color;
  if (CustomizationApplier* car = Applier()) car->loadout.paint = color;
  Store();
}

void BodyPaintUpgrade::MetallicChanger(float smoothness) {
  const MaterialPtr material = PaintedMaterial();
  if (!material) return;
  material->SetFloat("_Smoothness", smoothness);
  material->SetFloat("_ClearCoatSmoothness", smoothness);
  appliedSmoothness = smoothness;
  if (CustomizationApplier* car = Applier()) car->loadout.smoothness = smoothness;
  Store();
}

}  // namespace cc
