// Standing ground: the boxes and meshes that never move, merged into one triangle mesh per square of the map.

#include <cmath>
#include <utility>

#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// The corners are stored in world space, so a rebuild only has to join lists. Nothing reaches
// Bullet here: the square is only marked, and RebuildDirtyTiles makes its mesh.
void PhysicsWorld::Impl::EnterGround(ColliderState& state, Vector3 scale) {
  Collider& collider = *state.collider;
  const btTransform pose = ColliderWorldPose(collider);
  state.builtScale = scale;
  state.indices.clear();
  state.groundVertices.clear();
  if (collider.kind() == Collider::Kind::Box) {
    const Vector3 half = Vector3::Scale(Abs(static_cast<BoxCollider&>(collider).size()), scale) * 0.5f;
    // Bit 0 picks the side on x, bit 1 on y, bit 2 on z: corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
      const btVector3 local(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                            corner & 4 ? half.z : -half.z);
      state.groundVertices.push_back(FromBt(pose * local));
    }
    // Two triangles per face; corner bits are x, y, z.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Each face is split along its first and third corners: {0, 2, 6, 4} gives 0, 2, 6 and 0, 6,
    // 4. A box ends with 36 indices.
    for (const auto& face : kFaces) state.indices.insert(state.indices.end(), {face[0], face[1], face[2], face[0], face[2], face[3]});
  } else {
    const auto& mesh = static_cast<MeshCollider&>(collider).sharedMesh();
    if (!mesh || mesh->vertices.empty()) return;
    // Leaving early keeps the collider out of every square, with its home unchanged and no watch
    // set.
    if (!ReadTriangles(collider, *mesh, state.indices)) return;
    for (const Vector3& v : mesh->vertices) state.groundVertices.push_back(FromBt(pose * ToBt(Vector3::Scale(v, scale))));
  }
  // The whole piece goes to the square of its origin, even where it reaches past the edge.
  // Rounding down matters below zero: x = -30 gives square -1, where a plain cast would give 0 and
  // mix it with x = 30.
  const btVector3& at = pose.getOrigin();
  const std::pair<int, int> key{static_cast<int>(std::floor(at.x() / kGroundTileSize)),
                                static_cast<int>(std::floor(at.z() / kGroundTileSize))};
  auto& tile = tiles[key];
  if (!tile) {
    tile = std::make_unique<physics_detail::GroundTile>();
    tile->key = key;
  }
  tile->members.push_back(&state);
  MarkDirty(*tile);
  state.tile = tile.get();
  state.home = Home::Ground;
  state.seenStamp = collider.transform().changeStamp();
  ++stats->staticColliders;
  ++stats->poseReads;
  Watch(state);
}

void PhysicsWorld::Impl::MarkDirty(physics_detail::GroundTile& tile) {
  // The flag keeps a square in the list once. A second entry would dangle after RebuildDirtyTiles
  // erases an emptied square.
  if (tile.dirty) return;
  tile.dirty = true;
  dirtyTiles.push_back(&tile);
}

void PhysicsWorld::Impl::RebuildTile(physics_detail::GroundTile& tile) {
  tile.dirty = false;
  // Taken down from the outside in: the world points to the object, the object to the shape, the
  // shape to the mesh interface, and that to the vectors cleared last.
  if (tile.object) world.removeCollisionObject(tile.object.get());
  tile.object.reset();
  tile.shape.reset();
  tile.meshInterface.reset();
  tile.vertices.clear();
  tile.indices.clear();
  tile.owners.clear();
  for (ColliderState* member : tile.members) {
    // Each piece numbers its corners from 0: after one box the base is 8, so index 3 becomes 11.
    const int base = static_cast<int>(tile.vertices.size());
    tile.vertices.insert(tile.vertices.end(), member->groundVertices.begin(), member->groundVertices.end());
    for (int index : member->indices) tile.indices.push_back(base + index);
    tile.owners.insert(tile.owners.end(), member->indices.size() / 3, member);
  }
  if (tile.owners.empty()) return;
  // Bullet reads these vectors in place, so they must not change while the shape lives.
  tile.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(tile.owners.size()), tile.indices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(tile.vertices.size()), &tile.vertices[0].x, static_cast<int>(sizeof(Vector3)));
  tile.shape = std::make_unique<btBvhTriangleMeshShape>(tile.meshInterface.get(), true);
  tile.shape->getAabb(btTransform::getIdentity(), tile.aabbMin, tile.aabbMax);
  BuildGrid(tile);
  tile.object = std::make_unique<btCollisionObject>();
  tile.object->setCollisionShape(tile.shape.get());
  // The pointer is a square, not a ColliderState; code must check the kGroundUser tag before
  // casting it.
  tile.object->setUserPointer(&tile);
  tile.object->setUserIndex(kGroundUser);
  tile.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  tile.object->setActivationState(ISLAND_SLEEPING);
  world.addCollisionObject(tile.object.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

void PhysicsWorld::Impl::BuildGrid(physics_detail::GroundTile& tile) {
  std::vector<Vector3> corners;
  corners.reserve(tile.indices.size());
  // Index order is kept, so a triangle has the same number in the grid, the mesh and owners.
  for (int index : tile.indices) corners.push_back(tile.vertices[static_cast<std::size_t>(index)]);
  tile.grid.Build(std::move(corners), FromBt(tile.aabbMin), FromBt(tile.aabbMax));
}

void PhysicsWorld::Impl::RebuildDirtyTiles() {
  std::vector<physics_detail::GroundTile*> batch;
  batch.swap(dirtyTiles);
  for (physics_detail::GroundTile* tile : batch) {
    RebuildTile(*tile);
    if (tile->members.empty()) tiles.erase(tile->key);
  }
  // Collected after the erasing, so the wheel rays are given only squares that still exist.
  std::vector<physics_detail::GroundTile*> all;
  all.reserve(tiles.size());
  for (auto& [key, tile] : tiles) all.push_back(tile.get());
  wheelRays.IndexGround(all, kGroundTileSize);
}

}  // namespace cc
