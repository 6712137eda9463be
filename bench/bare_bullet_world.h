/*
 * Builds a one-off copy of the current scene's colliders and cars in a plain Bullet world, so its
 * step can be timed beside the engine's. The constructor does all the copying: static boxes and
 * meshes first, then one compound body with a raycast vehicle for each car. After that only Step
 * changes anything, and later changes in the scene are not followed. Bullet holds raw pointers
 * throughout, so the containers here own every shape, body and vehicle for the life of the world.
 */
#pragma once
// The reference the physics benchmarks measure against: a bare Bullet world holding the same
// bodies as the scene (every static box and mesh collider, every car's chassis boxes as one
// compound body with its mass) and the cars' wheels as Bullet's own raycast vehicles with the
// same wheel places, radii, springs, grip and the motor force and steering they had when the
// copy was made. Stepped at the game's fixed step with one substep, nothing else around it.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/car_controller.h"

namespace cc::bench {

class BareBulletWorld {
 public:
  // Copies what the current scene holds; `cars` are the driven cars to copy with their wheels.
  explicit BareBulletWorld(const std::vector<CarController*>& cars) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    for (BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
      // Boxes attached to a rigidbody are left out here; those of the given cars come in through
      // AddCar.
      if (box->isTrigger() || box->attachedRigidbody() != nullptr) continue;
      // Bullet's box takes half extents and the pose carries no scale, so the scale is baked in
      // here: size 2 at scale 3 gives 3.
      const Vector3 half = Scale(box->size(), box->transform().lossyScale()) * 0.5f;
      AddStatic(BoxShape(half), Pose(box->transform(), box->center()));
    }
    for (MeshCollider* mesh : FindObjectsOfType<MeshCollider>()) {
      if (mesh->attachedRigidbody() != nullptr || !mesh->sharedMesh()) continue;
      AddStatic(MeshShape(*mesh->sharedMesh()), Pose(mesh->transform(), {}));
    }
    for (CarController* car : cars) AddCar(*car);
  }

  // The fixed step equals the time passed in, so each call advances exactly one substep and
  // interpolates nothing.
  void Step(float seconds) { world_.stepSimulation(seconds, 1, seconds); }
  // May be below the number of cars passed in, since AddCar skips a car without a rigidbody.
  int vehicleCount() const { return static_cast<int>(vehicles_.size()); }

 private:
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
  static btTransform Pose(const Transform& t, Vector3 centre) {
    const Quaternion q = t.rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.TransformPoint(centre)));
  }

  btCollisionShape* BoxShape(Vector3 half) {
    // Boxes with exactly equal half extents share one shape. The map holds pointers, so a returned
    // shape keeps its address as more are added.
    auto& shape = boxes_[{half.x, half.y, half.z}];
    if (!shape) shape = std::make_unique<btBoxShape>(Bt(half));
    return shape.get();
  }

  btCollisionShape* MeshShape(const CollisionMesh& mesh) {
    auto triangles = std::make_unique<btTriangleMesh>();
    // Indices left over after the last full triple are dropped: with 7, the loop takes 0-2 and 3-5
    // and stops at 6.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
      triangles->addTriangle(Bt(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i])]),
                             Bt(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 1])]),
                             Bt(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 2])]));
    shapes_.push_back(std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true));
    // The shape only refers to the triangle data, so that must be kept alive as long as the shape.
    meshes_.push_back(std::move(triangles));
    return shapes_.back().get();
  }

  void AddStatic(btCollisionShape* shape, const btTransform& pose) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setWorldTransform(pose);
    // Static objects are masked against each other, so the broadphase makes no pairs between them;
    // wheel rays and chassis still hit them.
    world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics_.push_back(std::move(object));
  }

  void AddCar(CarController& car) {
    Rigidbody* body = car.rigidbody();
    if (body == nullptr) return;
    const Transform& root = body->transform();
    const btTransform rootPose = Pose(root, {});
    // Takes world poses into the body's frame, where the compound's children and the wheel mounts
    // are given.
    const btTransform toLocal = rootPose.inverse();
    auto compound = std::make_unique<btCompoundShape>();
    for (BoxCollider* box : body->gameObject().GetComponentsInChildren<BoxCollider>()) {
      if (box->isTrigger()) continue;
      const Vector3 half = Scale(box->size(), box->transform().lossyScale()) * 0.5f;
      compound->addChildShape(toLocal * Pose(box->transform(), box->center()), BoxShape(half));
    }
    btVector3 inertia(0, 0, 0);
    const float mass = body->mass();
    compound->calculateLocalInertia(mass, inertia);
    auto motion = std::make_unique<btDefaultMotionState>(rootPose);
    btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), compound.get(), inertia);
    auto chassis = std::make_unique<btRigidBody>(info);
    // A car at rest would otherwise fall asleep and make the step cheaper than the load it stands
    // for.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(chassis.get());

    auto raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world_);
    btRaycastVehicle::btVehicleTuning tuning;
    auto vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    // Axes by index: x is right, y is up, z is forward. The wheel directions below and the
    // front-wheel test on local z depend on this.
    vehicle->setCoordinateSystem(0, 1, 2);
    for (WheelCollider* wheel : body->gameObject().GetComponentsInChildren<WheelCollider>()) {
      const btVector3 local = toLocal * Bt(wheel->transform().TransformPoint(wheel->center()));
      // The reference points into the vehicle's wheel array, which the next addWheel may move, so
      // it is used only within this pass.
      btWheelInfo& info = vehicle->addWheel(local, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            wheel->suspensionDistance(), wheel->radius(), tuning, local.z() > 0);
      // Bullet multiplies the suspension force by the chassis mass, so spring and damper are
      // divided by it first: 30000 at 1500 kg becomes 20.
      info.m_suspensionStiffness = wheel->suspensionSpring / mass;
      info.m_wheelsDampingCompression = wheel->suspensionDamper / mass;
      info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
      info.m_frictionSlip = wheel->friction;
      // Torque over radius gives the force at the contact: 300 over 0.3 m is 1000. It stays
      // constant, as nothing updates it later.
      info.m_engineForce = wheel->motorTorque / wheel->radius();
      info.m_steering = wheel->steerAngle * 3.14159265f / 180;
    }
    world_.addAction(vehicle.get());
    vehicles_.push_back({std::move(compound), std::move(motion), std::move(chassis), std::move(raycaster),
                         std::move(vehicle)});
  }

  // Members are destroyed in reverse order, so the vehicle goes before its raycaster and chassis,
  // and the chassis before its motion state and shape. Keep this order.
  struct Vehicle {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };

  // The world is declared last, so it goes before the shapes and bodies it points at.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> boxes_;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<Vehicle> vehicles_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};

 public:
  // This body runs before any member is destroyed, so everything taken out of the world is still
  // alive.
  ~BareBulletWorld() {
    for (auto& v : vehicles_) {
      world_.removeAction(v.vehicle.get());
      world_.removeRigidBody(v.chassis.get());
    }
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }
};

}  // namespace cc::bench
