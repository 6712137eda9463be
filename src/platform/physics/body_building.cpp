// Building a rigid body from its colliders: the compound shape, mass and inertia, settings, and its car's wheels.

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/car_vehicle.h"
#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// Takes the body out but frees nothing, and does nothing when it is already out. The vehicle goes
// first because it acts on the body during a step.
void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyState& state) {
  if (!state.inWorld) return;
  if (state.vehicle) world.removeAction(state.vehicle.get());
  world.removeRigidBody(state.body.get());
  state.inWorld = false;
}

// Bullet places a body by its centre of mass, not by the object's origin. With no rotation, an
// object at (0, 0, 5) whose com is (0, -0.5, 0) gives a body at (0, -0.5, 5).
btTransform PhysicsWorld::Impl::BodyPose(const Rigidbody& rigidbody, Vector3 com) {
  const Transform& t = rigidbody.transform();
  const Quaternion rotation = t.rotation();
  return Pose(t.position() + rotation * com, rotation);
}

// Shares the mass among the child shapes by the volume of their bounding boxes, then adds up each
// child's inertia about the centre of mass. The compound must already be filled, with its children
// placed relative to that centre.
btVector3 PhysicsWorld::Impl::Inertia(BodyState& state, float mass) {
  const int count = state.compound->getNumChildShapes();
  if (count == 0) {
    // A solid ball has 2/5 of mass times radius squared, here with a radius of 0.5: a mass of 1000
    // gives 100 on each axis.
    const float sphere = 0.4f * mass * 0.25f;  // a 0.5 m ball when the body has no shape
    return {sphere, sphere, sphere};
  }
  std::vector<float> volumes(static_cast<std::size_t>(count));
  float total = 0;
  for (int i = 0; i < count; ++i) {
    btVector3 min, max;
    state.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    // The floor keeps total above zero when the boxes have no thickness, as the shares are divided
    // by it.
    volumes[static_cast<std::size_t>(i)] = std::max(extent.x() * extent.y() * extent.z(), 1e-9f);
    total += volumes[static_cast<std::size_t>(i)];
  }
  btVector3 inertia(0, 0, 0);
  for (int i = 0; i < count; ++i) {
    // Volumes of 1 and 3 with a mass of 8 give shares of 2 and 6.
    const float share = mass * volumes[static_cast<std::size_t>(i)] / total;
    btVector3 own(0, 0, 0);
    state.compound->getChildShape(i)->calculateLocalInertia(share, own);
    const btVector3 d = state.compound->getChildTransform(i).getOrigin();
    // The parallel axis rule: a share of 2 placed 3 along z adds 2 * 9 = 18 about x and about y,
    // and nothing about z.
    inertia += own + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                       d.x() * d.x() + d.y() * d.y());
  }
  return inertia;
}

// Makes the Bullet body anew from the current members, since its mass, inertia and shape are fixed
// together here. The old velocities are read before the body goes; a first build takes the pending
// ones. The vehicle is freed before the body it drives, and the body before the compound it points
// to.
void PhysicsWorld::Impl::Rebuild(BodyState& state) {
  state.rebuild = false;
  Rigidbody& rigidbody = *state.rigidbody;
  Vector3 velocity = rigidbody.pendingVelocity_, angular = rigidbody.pendingAngularVelocity_;
  if (state.body) {
    velocity = FromBt(state.body->getLinearVelocity());
    angular = FromBt(state.body->getAngularVelocity());
  }
  RemoveBodyFromWorld(state);
  state.vehicle.reset();
  state.body.reset();

  state.com = rigidbody.centerOfMass();
  const Transform& t = rigidbody.transform();
  const Vector3 origin = t.position();
  const Quaternion inverse = Quaternion::Inverse(t.rotation());
  state.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(state.members.size()));
  for (ColliderState* member : state.members) {
    const btTransform world = ColliderWorldPose(*member->collider);
    // World offset turned into the body's axes, then measured from the centre of mass: a collider
    // 2 above an upright body whose com is 0.5 up lands at y = 1.5.
    const Vector3 local = inverse * (FromBt(world.getOrigin()) - origin) - state.com;
    const Quaternion rotation = inverse * FromBt(world.getRotation());
    state.compound->addChildShape(Pose(local, rotation), member->shape.get());
  }

  const bool kinematic = rigidbody.isKinematic();
  // Bullet takes a mass of 0 to mean a body that forces cannot move, so a body that is not
  // kinematic never gets less than 1e-4.
  const float mass = kinematic ? 0.0f : std::max(rigidbody.mass(), 1e-4f);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, state.compound.get(),
                                                kinematic ? btVector3(0, 0, 0) : Inertia(state, mass));
  info.m_startWorldTransform = BodyPose(rigidbody, state.com);
  info.m_friction = 0.6f;
  state.body = std::make_unique<btRigidBody>(info);
  state.body->setUserPointer(&state);
  // The index tells what the user pointer points to: a BodyState here, a ColliderState for the
  // objects made in Enter.
  state.body->setUserIndex(kBodyUser);
  state.seenStamp = t.changeStamp();
  // Must come before addRigidBody, which gives the world's gravity to a moving body unless the
  // flag set in here forbids it.
  ApplySettings(state);
  if (kinematic) {
    state.body->setCollisionFlags(state.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    state.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    state.body->setLinearVelocity(ToBt(velocity));
    state.body->setAngularVelocity(ToBt(angular));
  }
  world.addRigidBody(state.body.get());
  state.inWorld = true;

  // The vehicle is built after the body because it keeps a reference to it, and a body that has
  // turned kinematic gets none even if wheels are still listed.
  if (!state.wheels.empty() && !kinematic) {
    state.raycaster = std::make_unique<physics_detail::VehicleRaycaster>();
    state.raycaster->rays = &wheelRays;
    state.raycaster->self = state.body.get();
    state.raycaster->groundCell = kGroundTileSize;
    btRaycastVehicle::btVehicleTuning tuning;
    state.vehicle = std::make_unique<physics_detail::CarVehicle>(tuning, state.body.get(), state.raycaster.get());
    // Right is x, up is y and forward is z. The wheel directions below and the test local.z > 0
    // for a front wheel rely on this.
    state.vehicle->setCoordinateSystem(0, 1, 2);
    int index = 0;
    for (ColliderState* wheelState : state.wheels) {
      auto& wheel = static_cast<WheelCollider&>(*wheelState->collider);
      const Vector3 local = inverse * (FromBt(ColliderWorldPose(wheel).getOrigin()) - origin) - state.com;
      state.vehicle->addWheel(ToBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0), wheel.suspensionDistance(),
                              wheel.radius(), tuning, local.z > 0);
      // Wheels are numbered in the order they are added, which is how the vehicle finds them
      // later.
      wheelState->wheelIndex = index++;
      wheelState->poseStep = ~std::uint64_t{0};  // no pose shown from this vehicle yet
    }
    // Forces applied to a sleeping Bullet body do not wake it, so a parked car would not answer
    // its engine.
    state.body->setActivationState(DISABLE_DEACTIVATION);
    world.addAction(state.vehicle.get());
  }
}

void PhysicsWorld::Impl::ApplySettings(BodyState& state) {
  Rigidbody& rigidbody = *state.rigidbody;
  // Bullet multiplies speed by (1 - damping) to the power of the step time, so this form gives a
  // decay of exp(-drag * time). A drag of 1 becomes about 0.632 and leaves 0.368 of the speed
  // after one second; a negative drag counts as 0.
  auto damping = [](float drag) { return Clamp01(1.0f - std::exp(-std::max(drag, 0.0f))); };
  state.body->setDamping(damping(rigidbody.drag()), damping(rigidbody.angularDrag()));
  if (rigidbody.useGravity()) {
    state.body->setFlags(state.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    state.body->setGravity(world.getGravity());
  } else {
    // Both lines are needed: the flag stops the world from handing its gravity to the body again,
    // and the zero clears what the body already has.
    state.body->setFlags(state.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    state.body->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
  auto state = std::make_unique<BodyState>();
  state->rigidbody = &rigidbody;
  // Set before Regroup so that the colliders find this body when Flush asks CarrierOf. The Bullet
  // body itself is not made here but in Rebuild.
  rigidbody.state_ = state.get();
  bodies.push_back(std::move(state));
  ++stats->bodies;
  Regroup(rigidbody);
}

// Only marks the colliders; they move at the next Flush. Those below a nearer body are marked too,
// and CarrierOf leads them back to that one.
void PhysicsWorld::Impl::Regroup(Rigidbody& rigidbody) {
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>(true))
    if (collider->state_ != nullptr) MarkPending(*collider->state_);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rigidbody) {
  BodyState* state = rigidbody.state_;
  if (state == nullptr) return;
  rigidbody.pendingVelocity_ = state->body ? FromBt(state->body->getLinearVelocity()) : Vector3{};
  rigidbody.pendingAngularVelocity_ = state->body ? FromBt(state->body->getAngularVelocity()) : Vector3{};
  // A copy, because Leave erases from the body's own lists while this loop runs.
  std::vector<ColliderState*> carried = state->members;
  carried.insert(carried.end(), state->wheels.begin(), state->wheels.end());
  carried.insert(carried.end(), state->triggers.begin(), state->triggers.end());
  for (ColliderState* collider : carried) {
    // Done while the BodyState still exists, as Leave reaches into its compound and lists.
    Leave(*collider);
    MarkPending(*collider);
  }
  RemoveBodyFromWorld(*state);
  // From here CarrierOf passes this body over, so the freed colliders go to a body further up or
  // stand on their own.
  rigidbody.state_ = nullptr;
  // This frees the state, so nothing below may use it.
  std::erase_if(bodies, [state](const auto& body) { return body.get() == state; });
  --stats->bodies;
  Regroup(rigidbody);
}

}  // namespace cc
