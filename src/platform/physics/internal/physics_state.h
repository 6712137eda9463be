// What the physics world keeps for each collider, standing ground square and body.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ground_grid.h"
#include "platform/physics/physics.h"

namespace cc {

namespace physics_detail {

struct BodyState;

enum class Home { None, Static, Ground, Trigger, Member, Wheel };

struct GroundTile;

struct ColliderState {
  Collider* collider = nullptr;
  Home home = Home::None;
  BodyState* body = nullptr;  // the body that moves it
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<const CollisionMesh> mesh;  // kept alive for the mesh interface
  std::vector<int> indices;                   // checked triangle indices
  std::vector<Vector3> groundVertices;        // a standing piece's corners in world space
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btCollisionObject> object;  // static and trigger colliders
  GroundTile* tile = nullptr;                 // standing boxes and meshes
  std::uint64_t seenStamp = 0;
  std::uint64_t poseStep = ~std::uint64_t{0};  // a wheel: the body's step its shown pose was made for
  Vector3 builtScale{1, 1, 1};
  int wheelIndex = -1;
  bool pending = false;
  bool watched = false;  // standing or a trigger of its own: its Transform reports its moves
};

// The standing boxes and meshes of one square of the map as one triangle mesh in world space:
// a wheel ray walks one tree of triangles instead of a convex test against each piece's box,
// and the broadphase holds one entry per square instead of one per piece.
struct GroundTile {
  std::pair<int, int> key;
  std::vector<ColliderState*> members;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::vector<ColliderState*> owners;  // per triangle
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::unique_ptr<btCollisionObject> object;
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};  // of the built mesh, in world space
  GroundGrid grid;  // the triangles by the cells of the square they reach
  bool dirty = false;
};

struct VehicleRaycaster;

struct BodyState {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;  // a CarVehicle
  std::vector<ColliderState*> members;
  std::vector<ColliderState*> wheels;
  std::vector<ColliderState*> triggers;
  Vector3 com;  // centre of mass offset used by the built body
  std::uint64_t seenStamp = 0;
  std::uint64_t stepsTaken = 0;  // steps since the body was built
  float lastStep = 0.02f;
  bool rebuild = true;
  bool inWorld = false;
};

}  // namespace physics_detail

}  // namespace cc
