#pragma once
// Physics of the scene objects: rigid bodies, box, sphere and mesh colliders, trigger volumes,
// wheel colliders and the world that steps them at every fixed step.
//
// A collider belongs to the nearest enabled rigid body among its object and its parents, which
// moves it; without one it stands still (static). Dynamic bodies write their pose back to their
// Transform after each step; kinematic bodies and static colliders read their Transform only
// when it was moved. A collider or body that is disabled, or whose object is deactivated or
// destroyed, leaves the world. A trigger volume (isTrigger) does not push; when another collider
// first overlaps it, OnTriggerEnter runs once on the components of the trigger's object (with the
// entering collider) and on those of the entering collider's object (with the trigger).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/base/math.h"

namespace cc {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct BodyState;
struct ColliderState;
}  // namespace physics_detail

// Triangle geometry for mesh colliders; shared between copies of a collider.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's local space.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 center);

  // The enabled rigid body that moves this collider, or nullptr for a static one.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  enum class Kind { Box, Sphere, Mesh, Wheel };
  virtual Kind kind() const = 0;

 protected:
  // The shape's size changed: the world rebuilds it before the next step.
  void ShapeChanged();
  physics_detail::ColliderState* state_ = nullptr;  // owned by the world while registered

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vector3 center_;
};

class BoxCollider final : public Collider {
 public:
  Kind kind() const override { return Kind::Box; }
  Vector3 size() const { return size_; }  // full edge lengths before the object's scale
  void setSize(Vector3 size);

 private:
  Vector3 size_ = Vector3::One();
};

class SphereCollider final : public Collider {
 public:
  Kind kind() const override { return Kind::Sphere; }
  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_ = 0.5f;
};

// Triangles for static and kinematic geometry (roads, buildings); on a dynamic body the convex
// hull of the vertices stands in.
class MeshCollider final : public Collider {
 public:
  Kind kind() const override { return Kind::Mesh; }
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<const CollisionMesh> mesh);

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

// A wheel hung under its rigid body: a ray down from the object's position finds the ground,
// a spring and damper carry the body, and motor, brake and steering act at the contact.
// It does nothing without an enabled dynamic rigid body above it.
class WheelCollider final : public Collider {
 public:
  Kind kind() const override { return Kind::Wheel; }

  float radius() const { return radius_; }
  void setRadius(float radius);
  float suspensionDistance() const { return suspensionDistance_; }  // free travel, metres
  void setSuspensionDistance(float distance);
  float suspensionSpring = 35000;  // N per metre of compression
  float suspensionDamper = 4500;   // N per m/s of compression speed
  float friction = 1.6f;           // grip of the tyre (friction coefficient)

  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees about the body's up axis, positive to the right

  bool isGrounded() const;
  float rpm() const;  // wheel revolutions per minute, from the last step
  // Where the visible wheel is: centre and rotation (steering and rolling included).
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

 private:
  float radius_ = 0.35f;
  float suspensionDistance_ = 0.3f;
};

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  float drag() const { return drag_; }  // linear damping per second
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  // The point the body turns about, in the object's local space.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(Vector3 local);

  Vector3 velocity() const;
  void setVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vector3 velocity);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  // The body's pose in the world (the object's pose between steps).
  Vector3 position() const;
  Quaternion rotation() const;
  // Puts the body and its object at the pose at once, keeping its velocities.
  void Teleport(Vector3 position, Quaternion rotation);
  // The inertia comes back to what the body's colliders and mass give.
  void ResetInertiaTensor();
  Vector3 inertiaTensor() const;  // diagonal, body axes

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  Vector3 centerOfMass_;
  // Kept while the body is out of the world, given to it when it joins.
  Vector3 pendingVelocity_;
  Vector3 pendingAngularVelocity_;
  physics_detail::BodyState* state_ = nullptr;  // owned by the world while registered
};

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

// The physics world of one engine run, stepped at every fixed step after the components'
// FixedUpdate. Reached with PhysicsWorld::Get().
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the current engine run (made on first use).
  static PhysicsWorld& Get();
  static PhysicsWorld* Find();

  Vector3 gravity() const { return gravity_; }
  void setGravity(Vector3 gravity);

  // Closest non-trigger collider along the ray.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit = nullptr);

  struct Stats {
    std::uint64_t steps = 0;
    std::uint64_t poseReads = 0;   // kinematic bodies and static colliders that read a moved Transform
    std::uint64_t staticChecks = 0;  // static colliders and triggers looked at because their Transform moved
    std::uint64_t poseWrites = 0;  // dynamic bodies that wrote their pose to their Transform
    std::uint64_t teleports = 0;   // dynamic bodies whose Transform was moved by game code
    int bodies = 0;
    int staticColliders = 0;
    int triggers = 0;
  };
  const Stats& stats() const { return stats_; }

  void OnFixedStep(float step) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class WheelCollider;
  Impl& impl() { return *impl_; }

  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
  Stats stats_;
};

}  // namespace cc
