#pragma once
// The minimap in a corner of the map screen: a square picture of the city's roads with a marker
// for the player's car and one for the current target, kept in place every frame.

#include <optional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/base/math.h"

namespace cc {

class RectTransform;

class Minimap : public Component {
 public:
  Ref<RectTransform> mapArea;       // the square the city is drawn into
  Ref<RectTransform> carMarker;     // children of mapArea, anchored at its lower-left corner
  Ref<RectTransform> targetMarker;  // shown only while there is a target
  Vector2 worldMin{0, 0};           // the city's x and z range shown by the map
  Vector2 worldMax{400, 400};

  // Where a point of the world (x, z) sits on the map, 0..1 from the map's lower-left corner,
  // north (+z) up; points outside the city stay on the map's edge.
  Vector2 MapPoint(Vector3 world) const;

  // The courier's pick-up or delivery point; none hides the target marker.
  void SetTarget(std::optional<Vector3> target);
  std::optional<Vector3> target() const { return target_; }

  void LateUpdate() override;

 private:
  void Place(RectTransform& marker, Vector3 world) const;
  std::optional<Vector3> target_;
};

}  // namespace cc
