/*
 * Turns world positions into fractions of the map and keeps the markers and the route line in step
 * with them. SetTarget and SetRoute only store what LateUpdate shows later. Route points are
 * converted when set, markers every frame, so after a change of worldMin or worldMax the route
 * must be set again.
 */
#include "presentation/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect_transform.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

Vector2 Minimap::MapPoint(Vector3 world) const {
  const float spanX = worldMax.x - worldMin.x;
  const float spanZ = worldMax.y - worldMin.y;
  // With the range 0 to 400, x = 100 gives 0.25 and x = 500 gives 1.25, clamped to 1. An empty
  // range gives the middle instead of dividing by zero.
  const float u = spanX > 0 ? (world.x - worldMin.x) / spanX : 0.5f;
  const float v = spanZ > 0 ? (world.z - worldMin.y) / spanZ : 0.5f;
  return {Clamp01(u), Clamp01(v)};
}

void Minimap::SetTarget(std::optional<Vector3> target) { target_ = target; }

void Minimap::SetRoute(std::span<const Vector3> route) {
  route_.clear();
  for (const Vector3& point : route) route_.push_back(MapPoint(point));
}

float Minimap::HeadingDegrees(Vector3 forward) {
  if (!(std::fabs(forward.x) + std::fabs(forward.z) > 1e-5f)) return 0;
  // x comes first so that zero is north: (0, 0, 1) gives 0, (1, 0, 0) gives 90.
  return std::atan2(forward.x, forward.z) * kRad2Deg;
}

void Minimap::Place(RectTransform& marker, Vector3 world) const {
  const RectTransform* area = mapArea.get();
  if (area == nullptr) return;
  const Vector2 point = MapPoint(world);
  marker.SetAnchor(point);  // the marker's pivot sits on the point, whatever the map's size
  marker.anchoredPosition = {};
}

void Minimap::LateUpdate() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  const CarController* car = registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
  if (RectTransform* marker = carMarker.get()) {
    marker->gameObject().SetActive(car != nullptr);
    if (car != nullptr) {
      Place(*marker, car->transform().position());
      if (auto* arrow = marker->GetComponent<Image>()) arrow->rotation = HeadingDegrees(car->transform().forward());
    }
  }
  if (Image* line = routeLine.get()) {
    // A route stays hidden without a target, and a single point makes no line.
    const bool shown = target_.has_value() && route_.size() >= 2;
    if (line->gameObject().activeSelf() != shown) line->gameObject().SetActive(shown);
    if (shown && line->points != route_) line->points = route_;
  }
  if (RectTransform* marker = targetMarker.get()) {
    marker->gameObject().SetActive(target_.has_value());
    if (target_) Place(*marker, *target_);
  }
}

}  // namespace cc
