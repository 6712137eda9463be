/*
 * Holds an object's local pose and its place in the hierarchy, and works world values out through
 * parent_ up to the root on each call, without a cache. The world setters convert to local values
 * and end in MarkChanged, which stamps the change and reports watched Transforms to the engine.
 * SetParent draws on all of this: it moves the object between child lists, carries its watch
 * counts along and can restore the world pose.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace cc {

namespace {
// One rising counter for all Transforms, so stamps of different objects compare: the larger one is
// the later change.
std::uint64_t g_lastChangeStamp = 0;
}  // namespace

// Runs for every set of a moving car and each of its wheels, every frame: it touches only this
// Transform, and the descendants only where something watches them.
void Transform::MarkChanged() {
  changeStamp_ = ++g_lastChangeStamp;
  StampSubtreesUp(changeStamp_);
  if (watchesInSubtree_ > 0) ListWatchedMoves();
}

// Leaves changeStamp_ alone: the set of descendants changed, but this Transform did not move.
void Transform::MarkSubtreeChanged() { StampSubtreesUp(++g_lastChangeStamp); }

// A few steps: objects sit a handful of levels below their root.
void Transform::StampSubtreesUp(std::uint64_t stamp) {
  for (Transform* at = this; at != nullptr; at = at->parent_) at->subtreeStamp_ = stamp;
}

// A parent's move carries its children along but stamps only the parent, so the newest stamp is
// sought up the chain: own stamp 5 under a parent stamped 9 gives 9.
std::uint64_t Transform::changeStamp() const {
  std::uint64_t stamp = changeStamp_;
  for (const Transform* at = parent_; at != nullptr; at = at->parent_) stamp = std::max(stamp, at->changeStamp_);
  return stamp;
}

void Transform::ListWatchedMoves() {
  // listedAsMoved_ keeps repeated moves from listing the object again while it is set; without an
  // engine it stays unset, as nothing was listed.
  if (watchCount_ > 0 && !listedAsMoved_) {
    if (Engine* engine = Engine::Current()) {
      listedAsMoved_ = true;
      engine->ListMovedWatched(owner_->id());
    }
  }
  for (Transform* child : children_)
    if (child->watchesInSubtree_ > 0) child->ListWatchedMoves();
}

// watchCount_ counts watches on this Transform alone, watchesInSubtree_ those on it and below. Two
// watches on a child thus add 2 to its parent, which lets MarkChanged skip unwatched branches.
void Transform::AddWatch() {
  ++watchCount_;
  for (Transform* at = this; at != nullptr; at = at->parent_) ++at->watchesInSubtree_;
}

void Transform::RemoveWatch() {
  // An unmatched removal would take away from the ancestors' counts watches that other Transforms
  // still hold.
  if (watchCount_ == 0) return;
  --watchCount_;
  for (Transform* at = this; at != nullptr; at = at->parent_) --at->watchesInSubtree_;
}

// Before this Transform leaves its parent (-1) and after it joins one (+1).
void Transform::ShiftWatchesOfAncestors(int sign) {
  // The ancestors count the whole subtree, so its total moves with it, not just the watches on
  // this Transform.
  if (watchesInSubtree_ == 0) return;
  for (Transform* at = parent_; at != nullptr; at = at->parent_)
    at->watchesInSubtree_ = sign > 0 ? at->watchesInSubtree_ + watchesInSubtree_ : at->watchesInSubtree_ - watchesInSubtree_;
}

Transform* Transform::parent() const { return parent_; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Searches direct children only and returns the first match, or null.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_)
    if (child->gameObject().name() == childName) return child;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// A Transform counts as a child of itself, which also makes SetParent refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at != nullptr; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a loop
  // The world pose must be read before parent_ changes, since it is worked out through the old
  // parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_ != nullptr) {
    parent_->MarkSubtreeChanged();  // the old parents lose a child
    ShiftWatchesOfAncestors(-1);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(this);
    ShiftWatchesOfAncestors(+1);
    owner_->scene_ = newParent->owner_->scene_;
  }
  // When the flag is off the local values stay, so the object shifts with its new parent. When on,
  // world x 10 under an unrotated, unscaled parent at x 4 becomes local x 6.
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::One();
    // World scale 6 under a parent scale of 2 becomes local 3; a parent scale of 0 cannot be
    // divided out, so that axis takes the world scale.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // Covers the directly written localScale_ and, with parent_ now set, stamps the new ancestors.
  MarkChanged();
  if (Engine* engine = Engine::Current()) {
    // Re-evaluate the active state under the new parent.
    const bool wanted = owner_->activeSelf();
    // Flipped so that the next call asks for a change of state and not for the one already held;
    // `wanted` has to be read first.
    owner_->activeSelf_ = !wanted;
    engine->SetObjectActive(*owner_, wanted);
  }
}

// The world pose, worked out from the root down in one pass: position, rotation and the lossy
// scale of each parent, in the same steps as asking each of them for its own.
Transform::WorldPose Transform::World() const {
  if (parent_ == nullptr) return {localPosition_, localRotation_, localScale_};
  const WorldPose above = parent_->World();
  // Scale comes first, then rotation, then the offset: local x 3 under an unrotated parent at x 10
  // with scale 2 lands at 16. Normalizing keeps rounding errors from building up level by level.
  return {above.position + above.rotation * Vector3::Scale(above.scale, localPosition_),
          (above.rotation * localRotation_).Normalized(), Vector3::Scale(above.scale, localScale_)};
}

Vector3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  const WorldPose above = parent_->World();
  return above.position + above.rotation * Vector3::Scale(above.scale, localPosition_);
}

Quaternion Transform::rotation() const {
  return parent_ != nullptr ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
  return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 world) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  MarkChanged();
}

void Transform::setRotation(Quaternion world) {
  localRotation_ = parent_ != nullptr ? (Quaternion::Inverse(parent_->rotation()) * world).Normalized() : world.Normalized();
  MarkChanged();
}

// Sets both parts before a single MarkChanged, so the ancestors are stamped once instead of twice.
void Transform::SetPositionAndRotation(Vector3 world, Quaternion rotation) {
  if (parent_ != nullptr) {
    localPosition_ = parent_->InverseTransformPoint(world);
    localRotation_ = (Quaternion::Inverse(parent_->rotation()) * rotation).Normalized();
  } else {
    localPosition_ = world;
    localRotation_ = rotation.Normalized();
  }
  MarkChanged();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const WorldPose pose = World();
  return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

// Undoes TransformPoint in reverse order: at x 10 with scale 2 and no rotation, world 16 gives (16
// - 10) / 2 = 3. An axis of scale 0 has no inverse and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const WorldPose pose = World();
  const Vector3 unrotated = Quaternion::Inverse(pose.rotation) * (world - pose.position);
  const Vector3 scale = pose.scale;
  auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

void Transform::Rotate(Vector3 eulerDegrees) {
  // The new turn is multiplied on the right, so it goes about the object's own axes, not the
  // parent's.
  localRotation_ = (localRotation_ * Quaternion::Euler(eulerDegrees)).Normalized();
  MarkChanged();
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  const Vector3 direction = worldTarget - position();
  // A target at this very position gives no direction, so the rotation stays as it is.
  if (direction.SqrMagnitude() > 0.0f) setRotation(Quaternion::LookRotation(direction, up));
}

}  // namespace cc
