// The rigid body component: its settings, velocities and forces, on its built body when there is one.

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// Holds a body's settings on the component and passes them to its Bullet body once that is built.
// Setters store the value first, so it is kept without a body; drag and gravity then go in through
// ApplySettings, while mass, centre of mass and the kinematic switch mark the state for a rebuild.
// Velocities set without a body wait in the pending fields, but forces are dropped. A copy takes
// the source's current velocities through the getters and starts with no state_ of its own.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      centerOfMass_(other.centerOfMass_),
      pendingVelocity_(other.velocity()),
      pendingAngularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  // Find is used instead of Get because a body may be destroyed when no engine is running, where
  // Get would assert.
  if (state_ != nullptr)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().impl().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveBody(*this);
}

namespace {
// A registered state may not have its Bullet body yet, so both pointers are checked.
btRigidBody* Built(physics_detail::BodyState* state) { return state != nullptr ? state->body.get() : nullptr; }
}  // namespace

void Rigidbody::setMass(float mass) {
  // A NaN passes the test mass <= 0, so isfinite has to catch it.
  if (!std::isfinite(mass) || mass <= 0) {
    Log::Warning("Rigidbody on " + name() + ": mass must be above 0");
    return;
  }
  mass_ = mass;
  if (state_ != nullptr) state_->rebuild = true;
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (state_ == nullptr) return;
  // Members change between convex and triangle shapes, wheels come and go.
  auto& impl = PhysicsWorld::Get().impl();
  impl.Regroup(*this);
  state_->rebuild = true;
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  // A sleeping body is not simulated, so without waking it one at rest would hang still after
  // gravity is switched on.
  if (btRigidBody* body = Built(state_)) PhysicsWorld::Get().impl().ApplySettings(*state_), body->activate(true);
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag;
  if (Built(state_) != nullptr) PhysicsWorld::Get().impl().ApplySettings(*state_);
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag;
  if (Built(state_) != nullptr) PhysicsWorld::Get().impl().ApplySettings(*state_);
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  centerOfMass_ = local;
  if (state_ != nullptr) state_->rebuild = true;
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* body = Built(state_)) return FromBt(body->getLinearVelocity());
  return pendingVelocity_;
}

void Rigidbody::setVelocity(Vector3 velocity) {
  // A NaN or infinite velocity would spread into the body's pose, so it is ignored and the old one
  // stays.
  if (!Finite(velocity)) return;
  pendingVelocity_ = velocity;
  if (btRigidBody* body = Built(state_); body != nullptr && !isKinematic_) {
    body->setLinearVelocity(ToBt(velocity));
    body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* body = Built(state_)) return FromBt(body->getAngularVelocity());
  return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 velocity) {
  if (!Finite(velocity)) return;
  pendingAngularVelocity_ = velocity;
  if (btRigidBody* body = Built(state_); body != nullptr && !isKinematic_) {
    body->setAngularVelocity(ToBt(velocity));
    body->activate(true);
  }
}

// Adds the spin's share to the linear velocity, with the arm measured from the centre of mass. At
// 2 rad/s about y, a point 3 m along x gets an extra 6 m/s along -z.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (btRigidBody* body = Built(state_))
    return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
  return pendingVelocity_;
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::Teleport(Vector3 position, Quaternion rotation) {
  if (!Finite(position)) return;
  transform().setPosition(position);
  transform().setRotation(rotation);
  // The world reads the moved Transform before the next step.
}

void Rigidbody::ResetInertiaTensor() {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_) return;
  auto& impl = PhysicsWorld::Get().impl();
  // Bullet takes a mass of 0 as a static body; the floor also keeps the inverse mass within
  // reason. A mass of 0.00001 is used as 0.0001 here.
  const float mass = std::max(mass_, 1e-4f);
  body->setMassProps(mass, impl.Inertia(*state_, mass));
  // setMassProps changes only the inertia in body axes; the world-axes tensor that torques use
  // must be refreshed from it.
  body->updateInertiaTensor();
}

Vector3 Rigidbody::inertiaTensor() const {
  btRigidBody* body = Built(state_);
  if (body == nullptr) return {};
  const btVector3 inverse = body->getInvInertiaDiagLocal();
  // Bullet stores the inverse, where 0 means the axis cannot turn. That axis is reported as 0
  // instead of dividing by zero; an inverse of 0.25 gives 4.
  auto invert = [](btScalar v) { return v != 0 ? 1.0f / v : 0.0f; };
  return {invert(inverse.x()), invert(inverse.y()), invert(inverse.z())};
}

// Forces gather in Bullet until the step applies them over its length, while impulses change the
// velocity at once. The two modes that ignore mass multiply by it, because Bullet divides it out
// again: a VelocityChange of 2 on 1200 kg is an impulse of 2400 and adds 2 m/s.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_ || !Finite(force)) return;
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body->applyCentralForce(ToBt(force * mass_)); break;
    case ForceMode::Impulse: body->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(ToBt(force * mass_)); break;
  }
  // Bullet does not move a sleeping body, so the force would have no effect without this.
  body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_ || !Finite(torque)) return;
  switch (mode) {
    case ForceMode::Force: body->applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::Acceleration:
      // The spin is changed directly, which leaves the inertia out. The acceleration is turned
      // into one step's change: 3 rad/s² with a step of 0.02 s adds 0.06 rad/s.
      body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque * Time::fixedDeltaTime()));
      break;
    case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + ToBt(torque)); break;
  }
  body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  btRigidBody* body = Built(state_);
  if (body == nullptr || isKinematic_ || !Finite(force) || !Finite(worldPoint)) return;
  // Bullet wants the point relative to the centre of mass, in world axes. A force at the centre
  // itself has a zero arm and causes no spin.
  const btVector3 arm = ToBt(worldPoint) - body->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body->applyForce(ToBt(force), arm); break;
    // Multiplying by mass makes the centre of mass accelerate as asked; how much the body turns
    // still depends on its inertia.
    case ForceMode::Acceleration: body->applyForce(ToBt(force * mass_), arm); break;
    case ForceMode::Impulse: body->applyImpulse(ToBt(force), arm); break;
    case ForceMode::VelocityChange: body->applyImpulse(ToBt(force * mass_), arm); break;
  }
  body->activate(true);
}

}  // namespace cc
