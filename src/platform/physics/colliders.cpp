// The collider components: their settings reach the world, and a wheel's state is read back from its car.

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/physics_world_impl.h"

namespace cc {

using namespace physics_detail;

// state_ is left out on purpose of ownership: it belongs to the collider that was registered, and
// the copy gets its own through OnEnable.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  // After OnDisable has run, state_ is null and nothing is left to do. Find may return null, so a
  // collider can outlive the physics world.
  if (state_ != nullptr)
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().RemoveCollider(*this);
}

// Only marks the collider, so several settings changed in a row cost one new shape at the next
// Flush. A disabled collider needs no mark, as OnEnable reads the current settings.
void Collider::ShapeChanged() {
  if (state_ == nullptr) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->impl().MarkPending(*state_);
}

void Collider::setIsTrigger(bool trigger) {
  // An unchanged value returns early, since entering again would make a trigger forget its pairs.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::setCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

// The same climb as CarrierOf, but it asks whether the body is enabled and not whether the physics
// world holds a state for it.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* at = &transform(); at != nullptr; at = at->parent())
    for (Rigidbody* body : at->gameObject().GetComponents<Rigidbody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

void BoxCollider::setSize(Vector3 size) {
  size_ = size;
  ShapeChanged();
}

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void MeshCollider::setSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

// ---------------------------------------------------------------------------------------------
// Wheels

namespace {
const btWheelInfo* WheelInfo(const physics_detail::ColliderState* state) {
  // The home is tested before body is followed, as only a collider with a home under a body has
  // one. Between Enter and Rebuild a wheel has its home but no index yet. The result points into
  // the vehicle, so it must not be kept past a rebuild.
  if (state == nullptr || state->home != Home::Wheel || state->wheelIndex < 0 || !state->body->vehicle) return nullptr;
  return &state->body->vehicle->getWheelInfo(state->wheelIndex);
}
}  // namespace

// A value that is not finite keeps the old radius; the floor matters because the car's step
// divides by the radius.
void WheelCollider::setRadius(float radius) { radius_ = std::isfinite(radius) ? std::max(radius, 0.01f) : radius_; }

void WheelCollider::setSuspensionDistance(float distance) {
  suspensionDistance_ = std::isfinite(distance) ? std::max(distance, 0.0f) : suspensionDistance_;
}

bool WheelCollider::isGrounded() const {
  const btWheelInfo* info = WheelInfo(state_);
  return info != nullptr && info->m_raycastInfo.m_isInContact;
}

float WheelCollider::rpm() const {
  const btWheelInfo* info = WheelInfo(state_);
  if (info == nullptr) return 0;
  // Before the first step there is no length to divide by, so 0.02 stands in.
  const float step = state_->body->lastStep > 0 ? state_->body->lastStep : 0.02f;
  // Radians per step to turns per minute: 0.2 in a step of 0.02 s is 10 radians a second, or about
  // 95.5 rpm.
  return info->m_deltaRotation / step * 60.0f / (2.0f * kPi);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (WheelInfo(state_) == nullptr) {
    // Not hung under a moving body: the wheel rests at the bottom of its travel.
    position = transform().position() - transform().up() * suspensionDistance_;
    rotation = transform().rotation();
    return;
  }
  btRaycastVehicle& vehicle = *state_->body->vehicle;
  // The pose moves only with a step: worked out once for the step, however many frames show it.
  if (state_->poseStep != state_->body->stepsTaken) {
    // With false the pose follows the chassis as it was stepped, not its interpolated pose.
    vehicle.updateWheelTransform(state_->wheelIndex, false);
    state_->poseStep = state_->body->stepsTaken;
  }
  const btTransform& pose = vehicle.getWheelInfo(state_->wheelIndex).m_worldTransform;
  position = FromBt(pose.getOrigin());
  rotation = FromBt(pose.getRotation());
}

}  // namespace cc
