// Box-against-ground contacts: the triangles come from the ground square's cell grid and are
// sifted by an exact overlap test with the grown box before the pair test runs on them.

#include "platform/physics/ground_contacts.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/physics/ground_grid.h"

namespace cc::physics_detail {

namespace {

Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }

// A box and a triangle mesh. On a ground square the triangles near the box are found in the
// grid and kept only when the box, grown by every distance at which the pair test still makes
// a contact, overlaps them; the pair test itself (and the contacts it keeps) is the library's.
class BoxGroundAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  BoxGroundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1, bool swapped, GridOfObject gridOf)
      : btActivatingCollisionAlgorithm(info, body0, body1),
        triangles_(info.m_dispatcher1, body0, body1, swapped),
        swapped_(swapped),
        gridOf_(gridOf) {}

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override {
    const btCollisionObjectWrapper* box = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
    const auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    resultOut->setPersistentManifold(triangles_.m_manifoldPtr);
    triangles_.setTimeStepAndCounters(concave->getMargin(), dispatchInfo, box, mesh, resultOut);
    triangles_.m_manifoldPtr->setBodies(box->getCollisionObject(), mesh->getCollisionObject());
    if (const GroundGrid* grid = gridOf_(*mesh->getCollisionObject()); grid != nullptr)
      TryGrid(*grid, *box, *mesh, concave->getMargin());
    else
      concave->processAllTriangles(&triangles_, triangles_.getAabbMin(), triangles_.getAabbMax());
    resultOut->refreshContactPoints();
    triangles_.clearWrapperData();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // no swept test: bodies here move by discrete steps
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (triangles_.m_manifoldPtr != nullptr) manifolds.push_back(triangles_.m_manifoldPtr);
  }

  struct Create final : btCollisionAlgorithmCreateFunc {
    GridOfObject gridOf = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(static_cast<int>(sizeof(BoxGroundAlgorithm)));
      return new (memory) BoxGroundAlgorithm(info, body0, body1, m_swapped, gridOf);
    }
  };

 private:
  void TryGrid(const GroundGrid& grid, const btCollisionObjectWrapper& box, const btCollisionObjectWrapper& mesh,
               btScalar meshMargin) {
    const auto& boxShape = *static_cast<const btBoxShape*>(box.getCollisionShape());
    // The box in the mesh's space, grown by both margins and the distance at which contacts are
    // kept (with a little to spare), so every triangle the pair test could touch is kept.
    const btTransform boxInMesh = mesh.getWorldTransform().inverseTimes(box.getWorldTransform());
    const btScalar grow = meshMargin + triangles_.m_manifoldPtr->getContactBreakingThreshold() + 0.01f;
    const btVector3 half = boxShape.getHalfExtentsWithMargin() + btVector3(grow, grow, grow);
    const btMatrix3x3 toBox = boxInMesh.getBasis().transpose();
    const btVector3 centre = boxInMesh.getOrigin();
    grid.ForEachNear(FromBt(triangles_.getAabbMin()), FromBt(triangles_.getAabbMax()), kAnyCells, [&](int triangle) {
      const Vector3* corner = grid.Corners(triangle);
      btVector3 corners[3] = {ToBt(corner[0]), ToBt(corner[1]), ToBt(corner[2])};
      const Vector3 local[3] = {FromBt(toBox * (corners[0] - centre)), FromBt(toBox * (corners[1] - centre)),
                                FromBt(toBox * (corners[2] - centre))};
      if (!TriangleTouchesBox(local, FromBt(half))) return;
      triangles_.processTriangle(corners, 0, triangle);
    });
  }

  static constexpr int kAnyCells = 1 << 30;

  btConvexTriangleCallback triangles_;
  bool swapped_;
  GridOfObject gridOf_;
};

}  // namespace

void InstallGroundContacts(btCollisionDispatcher& dispatcher, GridOfObject gridOf) {
  // The dispatcher's pool hands out blocks of one size whatever is asked: ours must fit.
  const btPoolAllocator* pool = dispatcher.getCollisionConfiguration()->getCollisionAlgorithmPool();
  if (pool == nullptr || pool->getElementSize() < static_cast<int>(sizeof(BoxGroundAlgorithm))) return;
  // Kept for the program's life: the dispatcher holds on to them.
  static BoxGroundAlgorithm::Create straight, swapped;
  straight.gridOf = gridOf;
  swapped.gridOf = gridOf;
  swapped.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &straight);
  dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &swapped);
}

}  // namespace cc::physics_detail
