#pragma once
// Base of everything drawn with materials. A renderer has material slots. `sharedMaterials`
// are the materials as assigned (possibly shared with other renderers); the first access to
// `materials()` / `material()` gives this renderer its own copies, named "<name> (Instance)",
// so that changing them leaves the other users alone. Per-slot property overrides change how a
// slot draws without touching any material. Switched on and off with the component's enabled.

#include <map>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"

namespace cc {

class Renderer : public Component {
 public:
  Renderer() = default;
  // A copied renderer draws with the same materials, but owns none of them: its first
  // `materials()` makes instances of its own.
  Renderer(const Renderer& other);

  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<MaterialPtr> materials);
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  void setSharedMaterial(MaterialPtr material);  // slot 0; adds the slot when there is none
  int materialCount() const { return static_cast<int>(materials_.size()); }

  // This renderer's own materials; made on first access (all slots).
  const std::vector<MaterialPtr>& materials();
  // This renderer's own material of slot 0 (only that slot is instanced); none without slots.
  MaterialPtr material();
  void setMaterials(std::vector<MaterialPtr> materials) { setSharedMaterials(std::move(materials)); }
  // Puts a material into an existing slot; a slot out of range is refused with an error log.
  void SetMaterial(int slot, MaterialPtr material);

  // Overrides for the whole renderer, and per material slot (a slot's own block wins). An empty
  // block removes the override.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  void GetPropertyBlock(MaterialPropertyBlock& block, int slot) const;
  bool HasPropertyBlock() const { return !block_.isEmpty() || !slotBlocks_.empty(); }

  // What a slot draws with, overrides included: the slot's block, then the renderer's block,
  // then the slot's material.
  Color EffectiveColor(int slot, std::string_view property) const;
  float EffectiveFloat(int slot, std::string_view property) const;

  bool castShadows = true;
  bool receiveShadows = true;

 private:
  bool OwnsInstance(const MaterialPtr& material) const;
  MaterialPtr Instance(std::size_t slot);

  std::vector<MaterialPtr> materials_;
  std::vector<MaterialPtr> instances_;  // materials this renderer made for itself
  MaterialPropertyBlock block_;
  std::map<int, MaterialPropertyBlock> slotBlocks_;
};

// Draws `mesh` in the shape and surface the mesh library gives that name. The mesh renderers
// that are on are kept in an EnabledRegistry, so a frame reads them without walking the scene.
class MeshRenderer : public Renderer {
 public:
  std::string mesh;  // the model's mesh name
  // Drawn as part of a merged mesh of still pieces (static_mesh_batch.h), not on its own; still
  // casts its shadow on its own.
  bool drawnInBatch = false;

  MeshRenderer() = default;
  // A copy draws on its own: it is in no batch.
  MeshRenderer(const MeshRenderer& other) : Renderer(other), mesh(other.mesh) {}

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
