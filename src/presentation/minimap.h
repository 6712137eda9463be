#pragma once
// The minimap in a corner of the map screen: a square picture of the city's roads with an arrow
// for the player's car pointing where it heads, a marker for the current target and the route
// to it, kept in place every frame.

#include <optional>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/base/math.h"

namespace cc {

class Image;
class RectTransform;

class Minimap : public Component {
 public:
  Ref<RectTransform> mapArea;       // the square the city is drawn into
  Ref<RectTransform> carMarker;     // children of mapArea, anchored at its lower-left corner;
  Ref<RectTransform> targetMarker;  // the car's turns with its heading (an Image's rotation),
                                    // the target's is shown only while there is a target
  Ref<Image> routeLine;             // fills mapArea; drawn along the route while there is one
  Vector2 worldMin{0, 0};           // the city's x and z range shown by the map
  Vector2 worldMax{400, 400};

  // Where a point of the world (x, z) sits on the map, 0..1 from the map's lower-left corner,
  // north (+z) up; points outside the city stay on the map's edge.
  Vector2 MapPoint(Vector3 world) const;

  // The courier's pick-up or delivery point; none hides the target marker.
  void SetTarget(std::optional<Vector3> target);
  std::optional<Vector3> target() const { return target_; }
  // The route to the target through the world's points; empty hides it.
  void SetRoute(std::span<const Vector3> route);
  // Degrees clockwise from north (+z) of a level heading.
  static float HeadingDegrees(Vector3 forward);

  void LateUpdate() override;

 private:
  void Place(RectTransform& marker, Vector3 world) const;
  std::optional<Vector3> target_;
  std::vector<Vector2> route_;
};

}  // namespace cc
