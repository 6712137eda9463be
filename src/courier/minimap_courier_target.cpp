/*
 * Each frame hands the minimap the accepted order's current target, or clears the marker when
 * there is no such order or target.
 */
#include "courier/minimap_courier_target.h"

#include "courier/courier_wander.h"
#include "presentation/minimap.h"

namespace cc {

void MinimapCourierTarget::Update() {
  Minimap* map = minimap.get();
  if (map == nullptr) return;
  const CourierWander* order = CourierWander::Current();
  if (order != nullptr && order->orderAccepted && order->HasTarget())
    map->SetTarget(order->currentTarget);
  else
    map->SetTarget(std::nullopt);
}

}  // namespace cc
