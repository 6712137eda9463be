/*
 * Paints a car body with one colour and one material drawn once per call, so the painted parts
 * match. The listed renderers are tried first, each in its own slot; if none of them can be
 * painted, slot 0 of the renderers under this object is used instead. Paint goes onto a fresh copy
 * of the material, so the shared source keeps its colour.
 */
#include "garage/body_material_selector.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"

namespace cc {

void BodyMaterialSelector::SetColor(Material& material, Color color) {
  // Only the first property found is set, so a material with both gets its colour in _BaseColor.
  if (material.HasProperty("_BaseColor"))
    material.SetColor("_BaseColor", color);
  else if (material.HasProperty("_Color"))
    material.SetColor("_Color", color);
  else
    Log::Warning("[BodyMaterialSelector] Материал " + material.name + " не содержит _Color/_BaseColor");
}

bool BodyMaterialSelector::PaintSlot(Renderer& renderer, int slot, const MaterialPtr& chosen, Color color) {
  // Without a chosen material the slot's present one is copied and recoloured. The slot must
  // already be in range: callers clamp it or pass 0 after checking the count.
  const MaterialPtr& source = chosen ? chosen : renderer.sharedMaterials()[static_cast<std::size_t>(slot)];
  if (!source) return false;
  auto material = std::make_shared<Material>(*source);
  SetColor(*material, color);
  renderer.SetMaterial(slot, std::move(material));
  return true;
}

void BodyMaterialSelector::ApplyMaterials() {
  // The colour is drawn first, then the material.
  const Color color = bodyColors.empty()
                          ? Color::White()
                          : bodyColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bodyColors.size())))];
  MaterialPtr chosen;
  if (!bodyMaterials.empty())
    chosen = bodyMaterials[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bodyMaterials.size())))];

  int painted = 0;
  for (const ObjectToColor& entry : objectsToColor) {
    Renderer* renderer = entry.bodyRenderer.get();
    if (renderer == nullptr || renderer->materialCount() == 0) continue;
    // With 3 slots, an index of 5 becomes 2 and -1 becomes 0.
    const int slot = Clamp(entry.materialIndex, 0, renderer->materialCount() - 1);
    if (!PaintSlot(*renderer, slot, chosen, color)) continue;
    Log::Info("[BodyMaterialSelector] Окрасил " + renderer->name() + " в слот " + std::to_string(slot));
    ++painted;
  }
  // One painted entry is enough to skip the fallback.
  if (painted > 0) return;

  // The true argument takes in inactive children as well.
  for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
    if (renderer->materialCount() == 0) continue;
    if (!PaintSlot(*renderer, 0, chosen, color)) continue;
    Log::Info("[BodyMaterialSelector] Fallback окрасил " + renderer->name() + " слот 0");
  }
}

}  // namespace cc
