#include "platform/render/static_mesh_batch.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/enabled_registry.h"

namespace cc {

void StaticMeshBatch::OnEnable() { EnabledRegistry<StaticMeshBatch>::Enlist(*this); }
void StaticMeshBatch::OnDisable() { EnabledRegistry<StaticMeshBatch>::Delist(*this); }

int MergeStaticPieces(GameObject& root, float areaSize) {
  if (!(areaSize > 0)) return 0;
  // The colour rides on every vertex, so pieces of one mesh in different paints share a batch.
  using Key = std::tuple<int, int, std::string>;
  std::map<Key, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
    // A prism's faces, a picture, several slots or an override draw on their own.
    if (renderer->drawnInBatch || renderer->mesh == "Prism" || renderer->materialCount() != 1 ||
        renderer->HasPropertyBlock() || renderer->sharedMaterial() == nullptr ||
        !renderer->sharedMaterial()->mainTexture().empty())
      continue;
    const Vector3 at = renderer->transform().position();
    const Key key{static_cast<int>(std::floor(at.x / areaSize)), static_cast<int>(std::floor(at.z / areaSize)),
                  renderer->mesh};
    groups[key].push_back(renderer);
  }
  int made = 0;
  for (auto& [key, members] : groups) {
    const auto& [x, z, mesh] = key;
    GameObject* holder = GameObject::Create("Merged_" + mesh + "_" + std::to_string(x) + "_" + std::to_string(z));
    holder->transform().SetParent(&root.transform(), false);
    auto* batch = holder->AddComponent<StaticMeshBatch>();
    for (MeshRenderer* member : members) {
      member->drawnInBatch = true;
      batch->pieces.emplace_back(member);
    }
    ++made;
  }
  return made;
}

}  // namespace cc
