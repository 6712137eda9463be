#include "courier/minimap_courier_target.h"

#include "courier/courier_wander.h"
#include "platform/render/line_renderer.h"
#include "presentation/minimap.h"

namespace cc {

void MinimapCourierTarget::Update() {
  Minimap* map = minimap.get();
  if (map == nullptr) return;
  const CourierWander* order = CourierWander::Current();
  if (order != nullptr && order->orderAccepted && order->HasTarget()) {
    map->SetTarget(order->currentTarget);
    // The route drawn on the road is the one the minimap shows.
    const LineRenderer* line = order->lineRenderer.get();
    if (line != nullptr) map->SetRoute(line->positions());
    else map->SetRoute({});
  } else {
    map->SetTarget(std::nullopt);
    map->SetRoute({});
  }
}

}  // namespace cc
