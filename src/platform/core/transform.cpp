#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace cc {

namespace {
std::uint64_t g_lastChangeStamp = 0;
}  // namespace

void Transform::MarkChanged() {
  const std::uint64_t stamp = ++g_lastChangeStamp;
  changeStamp_ = stamp;
  if (children_.empty()) return;
  std::vector<Transform*> pending(children_.begin(), children_.end());
  while (!pending.empty()) {
    Transform* at = pending.back();
    pending.pop_back();
    at->changeStamp_ = stamp;
    pending.insert(pending.end(), at->children_.begin(), at->children_.end());
  }
}

Transform* Transform::parent() const { return parent_; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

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

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at != nullptr; at = at->parent_)
    if (at == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a loop
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(this);
    owner_->scene_ = newParent->owner_->scene_;
  }
  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    const Vector3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vector3::One();
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  MarkChanged();
  if (Engine* engine = Engine::Current()) {
    // Re-evaluate the active state under the new parent.
    const bool wanted = owner_->activeSelf();
    owner_->activeSelf_ = !wanted;
    engine->SetObjectActive(*owner_, wanted);
  }
}

Vector3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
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
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 unrotated = Quaternion::Inverse(rotation()) * (world - position());
  const Vector3 scale = lossyScale();
  auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

void Transform::Rotate(Vector3 eulerDegrees) {
  localRotation_ = (localRotation_ * Quaternion::Euler(eulerDegrees)).Normalized();
  MarkChanged();
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  const Vector3 direction = worldTarget - position();
  if (direction.SqrMagnitude() > 0.0f) setRotation(Quaternion::LookRotation(direction, up));
}

}  // namespace cc
