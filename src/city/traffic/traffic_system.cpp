/*
 * Answers whether a given car is inside a crossing, and which ground points the player's car
 * covers. The footprint is cached at two levels: the car's bounds in its own space are measured
 * once per car, and the seven world points are rebuilt once per frame from those bounds and the
 * car's current transform.
 */
#include "city/traffic/traffic_system.h"

#include <algorithm>

#include "city/traffic/traffic_car.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {
Vector3 Lower(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Upper(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
}  // namespace

bool TrafficSystem::InCrossing(std::uint64_t serial) const {
  // An unknown serial, or a matching entry whose car is gone, answers false.
  for (const Ref<TrafficCar>& car : cars)
    if (car.id().serial == serial) return car.get() != nullptr && car->inCrossing();
  return false;
}

std::span<const Vector3> TrafficSystem::PlayerFootprint() {
  const std::uint64_t frame = Time::frameCount();
  if (frame == footprintFrame_) return {footprint_.data(), footprintCount_};
  // Marked before the player is looked up, so a frame without a player is cached too, as an empty
  // span.
  footprintFrame_ = frame;
  footprintCount_ = 0;
  const VehicleRegistry* registry = VehicleRegistry::Instance();
  const CarController* player = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (player == nullptr) return {};
  const Transform& car = player->transform();
  if (footprintCar_ != player->id().serial) {
    // The car's size, from its solid box colliders, once per car.
    footprintCar_ = player->id().serial;
    // A 1.8 by 4.2 m stand-by size, kept only when the car has no solid box; the first corner
    // measured replaces it.
    footprintMin_ = {-0.9f, 0, -2.1f};
    footprintMax_ = {0.9f, 0, 2.1f};
    bool first = true;
    for (const BoxCollider* box : player->gameObject().GetComponentsInChildren<BoxCollider>(true)) {
      if (box->isTrigger()) continue;
      const Vector3 half = box->size() * 0.5f;
      for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner number picks a side: 5 is binary 101, so +x, -y, +z.
        const Vector3 local = box->center() + Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                      corner & 4 ? half.z : -half.z};
        // Through world space and back, because a box may sit on a child with its own offset and
        // rotation.
        const Vector3 inCar = car.InverseTransformPoint(box->transform().TransformPoint(local));
        footprintMin_ = first ? inCar : Lower(footprintMin_, inCar);
        footprintMax_ = first ? inCar : Upper(footprintMax_, inCar);
        first = false;
      }
    }
  }
  footprint_[0] = car.position();
  const float xs[2] = {footprintMin_.x, footprintMax_.x}, zs[2] = {footprintMin_.z, footprintMax_.z};
  // The low bit of k picks x and the high bit z, so k = 2 is the smallest x with the largest z.
  for (int k = 0; k < 4; ++k) footprint_[1 + k] = car.TransformPoint({xs[k & 1], 0, zs[k >> 1]});
  const float middle = (footprintMin_.z + footprintMax_.z) / 2;
  footprint_[5] = car.TransformPoint({xs[0], 0, middle});
  footprint_[6] = car.TransformPoint({xs[1], 0, middle});
  footprintCount_ = footprint_.size();
  return {footprint_.data(), footprintCount_};
}

}  // namespace cc
