/*
 * Works out colour, picture, glow, gloss and pattern by asking the renderer and its materials
 * first and falling back to a neutral value when they have nothing to say. The slot functions
 * check the slot range before indexing the materials, while glow and gloss read the first material
 * only. No state is kept between calls.
 */
#include "platform/desktop/surface_look.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace cc {

Color SlotColor(const Renderer& renderer, int slot) {
  if (slot < 0 || slot >= renderer.materialCount()) return kUntinted;
  const MaterialPtr& material = renderer.sharedMaterials()[static_cast<std::size_t>(slot)];
  if (material == nullptr) return kUntinted;
  // With neither property present this names "_Color", and only a renderer with a property block
  // is still asked for it.
  const std::string_view property = material->HasProperty("_BaseColor") ? "_BaseColor" : "_Color";
  if (!material->HasProperty(property) && !renderer.HasPropertyBlock()) return kUntinted;
  const Color color = renderer.EffectiveColor(slot, property);
  // A clear colour counts as not set, so the slot draws in the untinted grey instead of vanishing.
  return color == Color::Clear() ? kUntinted : color;
}

Color SurfaceColor(const Renderer& renderer) { return SlotColor(renderer, 0); }

const TextureImage* SlotTexture(const Renderer& renderer, int slot) {
  if (slot < 0 || slot >= renderer.materialCount()) return nullptr;
  const MaterialPtr& material = renderer.sharedMaterials()[static_cast<std::size_t>(slot)];
  if (material == nullptr) return nullptr;
  const std::string name = material->mainTexture();
  return name.empty() ? nullptr : TextureLibrary::Find(name);
}

Color SlotEmission(const Renderer& renderer) {
  MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  const MaterialPtr& material = renderer.sharedMaterial();
  // An override glows even without a material or the keyword; a material's own emission needs the
  // keyword.
  if (!block.HasColor("_EmissionColor") && (material == nullptr || !material->IsKeywordEnabled("_EMISSION"))) return Color::Black();
  const Color glow = renderer.EffectiveColor(0, "_EmissionColor");
  // Negative channels become 0 but values above 1 stay: (-0.2, 1.5, 0.3) gives (0, 1.5, 0.3) with
  // alpha 1.
  return {std::max(glow.r, 0.0f), std::max(glow.g, 0.0f), std::max(glow.b, 0.0f), 1};
}

float Gloss(const Renderer& renderer, const MeshLook* look) {
  const MaterialPtr material = renderer.sharedMaterial();
  // An override of "_Smoothness" counts only when the material has that property.
  if (material != nullptr && material->HasProperty("_Smoothness")) return Clamp01(renderer.EffectiveFloat(0, "_Smoothness"));
  return look != nullptr ? look->gloss : 0;
}

scene_shaders::Pattern PatternFor(const MeshLook* look, Vector3 size) {
  if (look == nullptr) return scene_shaders::kPlain;
  // Square means the sides differ by at most 1% of the longer one: 10 by 9.95 passes, 10 by 9.8
  // does not. Height plays no part.
  const bool square = std::fabs(size.x - size.z) <= 0.01f * std::max(size.x, size.z);
  return static_cast<scene_shaders::Pattern>(look->squareDiffers && square ? look->squarePattern : look->pattern);
}

bool LiesOnTheGround(scene_shaders::Pattern pattern) {
  return pattern == scene_shaders::kRoad || pattern == scene_shaders::kCrossing || pattern == scene_shaders::kPavement ||
         pattern == scene_shaders::kTiles;
}

}  // namespace cc
