// Bullet shapes for the colliders: boxes, spheres, convex hulls and checked triangle meshes.

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// Builds the Bullet shape of a collider: boxes and spheres straight from their sizes, meshes as a
// convex hull or as a tree of triangles. For the tree, MakeShape has ReadTriangles copy the usable
// indices into the collider's state, then points Bullet at that copy and at the mesh's own
// vertices. Bullet copies neither, so the state must keep the indices, the mesh and the interface
// while the shape lives. A null shape means there is nothing to build.
bool PhysicsWorld::Impl::ReadTriangles(const Collider& collider, const CollisionMesh& mesh, std::vector<int>& indices) {
  indices.clear();
  const int count = static_cast<int>(mesh.vertices.size());
  int skipped = 0;
  // An incomplete last triangle is dropped: of 7 indices, 0 to 5 are read and the seventh is
  // ignored.
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    // Bullet does not check indices itself and would read outside the vertex array.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    indices.insert(indices.end(), {a, b, c});
  }
  if (skipped > 0)
    Log::Warning("MeshCollider on " + collider.name() + ": " + std::to_string(skipped) +
                 " triangles with bad vertex indices skipped");
  return !indices.empty();
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(ColliderState& state, Vector3 scale, bool convexOnly) {
  Collider& collider = *state.collider;
  state.builtScale = scale;
  switch (collider.kind()) {
    case Collider::Kind::Box: {
      const Vector3 half = Vector3::Scale(Abs(static_cast<BoxCollider&>(collider).size()), scale) * 0.5f;
      return std::make_unique<btBoxShape>(ToBt(half));
    }
    case Collider::Kind::Sphere: {
      // A sphere stays round, so the largest scale counts: radius 0.5 under scale (1, 2, 3) gives
      // 1.5.
      const float radius = std::fabs(static_cast<SphereCollider&>(collider).radius()) * MaxComponent(scale);
      return std::make_unique<btSphereShape>(radius);
    }
    case Collider::Kind::Mesh: {
      const auto& mesh = static_cast<MeshCollider&>(collider).sharedMesh();
      if (!mesh || mesh->vertices.empty()) return nullptr;
      if (convexOnly) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds, which are then worked out once after the last point.
        for (const Vector3& v : mesh->vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        return hull;
      }
      state.mesh = mesh;
      if (!ReadTriangles(collider, *mesh, state.indices)) return nullptr;
      state.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(state.indices.size() / 3), state.indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(Vector3)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(state.meshInterface.get(), true);
      // The vertices are shared unscaled, so the scale goes on the shape.
      if (scale.x != 1 || scale.y != 1 || scale.z != 1) shape->setLocalScaling(ToBt(scale));
      return shape;
    }
    case Collider::Kind::Wheel:
      return nullptr;
  }
  return nullptr;
}

}  // namespace cc
