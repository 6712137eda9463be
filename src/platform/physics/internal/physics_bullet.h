// Between the engine's math and Bullet's: conversions, the kinds tagged on Bullet's objects and a collider's world pose.
#pragma once

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics.h"

namespace cc {

namespace physics_detail {

enum UserKind { kColliderUser = 1, kBodyUser = 2, kGroundUser = 3 };

// Standing pieces are merged into one triangle mesh per square of this many metres.
inline constexpr float kGroundTileSize = 100;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()).Normalized(); }
inline btTransform Pose(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline float MaxComponent(Vector3 v) { return std::max({v.x, v.y, v.z}); }
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The collider's own pose in the world: its object's pose moved by its centre offset.
inline btTransform ColliderWorldPose(const Collider& collider) {
  const Transform& t = collider.transform();
  const Vector3 offset = Vector3::Scale(collider.center(), t.lossyScale());
  const Quaternion rotation = t.rotation();
  return Pose(t.position() + rotation * offset, rotation);
}

}  // namespace physics_detail

}  // namespace cc
