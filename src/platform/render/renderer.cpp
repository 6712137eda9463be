/*
 * Manages a renderer's material slots, its private material copies and its property overrides.
 * Shared materials stay as assigned until material() or materials() is called, which swaps copies
 * into the same slots, so sharedMaterials() returns the copies from then on. Overrides live apart
 * from the materials and are consulted first when an effective colour or number is asked for.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <string>

#include "platform/core/enabled_registry.h"
#include "platform/core/log.h"

namespace cc {

// instances_ is left out on purpose: the copy then owns nothing, so its first material access
// clones even the source's instances instead of editing them jointly.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      materials_(other.materials_),
      block_(other.block_),
      slotBlocks_(other.slotBlocks_) {}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  const int count = materialCount();
  // Going from three slots to one drops the overrides of slots 1 and 2 and keeps that of slot 0.
  std::erase_if(slotBlocks_, [count](const auto& entry) { return entry.first >= count; });
}

void Renderer::setSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_.front() = std::move(material);
  }
}

bool Renderer::OwnsInstance(const MaterialPtr& material) const {
  return std::find(instances_.begin(), instances_.end(), material) != instances_.end();
}

MaterialPtr Renderer::Instance(std::size_t slot) {
  MaterialPtr& current = materials_[slot];
  // An empty slot stays empty, and a slot already holding an own copy returns it, so repeated
  // access neither clones again nor loses edits.
  if (current == nullptr || OwnsInstance(current)) return current;
  auto copy = std::make_shared<Material>(*current);
  copy->name = current->name + " (Instance)";
  instances_.push_back(copy);
  current = copy;
  return copy;
}

const std::vector<MaterialPtr>& Renderer::materials() {
  for (std::size_t slot = 0; slot < materials_.size(); ++slot) Instance(slot);
  return materials_;
}

MaterialPtr Renderer::material() { return materials_.empty() ? nullptr : Instance(0); }

void Renderer::SetMaterial(int slot, MaterialPtr material) {
  if (slot < 0 || slot >= materialCount()) {
    Log::Error("Renderer of '" + name() + "' has no material slot " + std::to_string(slot));
    return;
  }
  materials_[static_cast<std::size_t>(slot)] = std::move(material);
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
  if (slot < 0 || slot >= materialCount()) {
    Log::Error("Renderer of '" + name() + "' has no material slot " + std::to_string(slot) + " for a property block");
    return;
  }
  // Erasing rather than storing an empty block matters to HasPropertyBlock, which counts entries
  // without looking inside them.
  if (block.isEmpty()) {
    slotBlocks_.erase(slot);
  } else {
    slotBlocks_[slot] = block;
  }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block, int slot) const {
  auto found = slotBlocks_.find(slot);
  if (found != slotBlocks_.end()) {
    block = found->second;
  } else {
    block.Clear();
  }
}

Color Renderer::EffectiveColor(int slot, std::string_view property) const {
  auto found = slotBlocks_.find(slot);
  // The choice is made per property: a slot block that sets only another property lets this one
  // fall through to the renderer's block.
  if (found != slotBlocks_.end() && found->second.HasColor(property)) return found->second.GetColor(property);
  if (block_.HasColor(property)) return block_.GetColor(property);
  // Checked after the renderer's block, so an override still answers for a slot that is out of
  // range or has no material.
  if (slot < 0 || slot >= materialCount() || materials_[static_cast<std::size_t>(slot)] == nullptr) return Color::Clear();
  return materials_[static_cast<std::size_t>(slot)]->GetColor(property);
}

float Renderer::EffectiveFloat(int slot, std::string_view property) const {
  auto found = slotBlocks_.find(slot);
  if (found != slotBlocks_.end() && found->second.HasFloat(property)) return found->second.GetFloat(property);
  if (block_.HasFloat(property)) return block_.GetFloat(property);
  if (slot < 0 || slot >= materialCount() || materials_[static_cast<std::size_t>(slot)] == nullptr) return 0.0f;
  return materials_[static_cast<std::size_t>(slot)]->GetFloat(property);
}

void MeshRenderer::OnEnable() { EnabledRegistry<MeshRenderer>::Enlist(*this); }
void MeshRenderer::OnDisable() { EnabledRegistry<MeshRenderer>::Delist(*this); }

}  // namespace cc
