#pragma once
// A line through a list of points (the courier route), drawn with its material, tapering from
// start to end width and blending from start to end colour.

#include <span>
#include <vector>

#include "platform/render/renderer.h"

namespace cc {

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points start at the origin; a negative count is taken as 0.
  void setPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
  // Points out of range are refused with an error log.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  // Sets the first min(positionCount, points) points; the count stays as it is.
  void SetPositions(std::span<const Vector3> points);
  const std::vector<Vector3>& positions() const { return positions_; }

  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  bool loop = false;

  // Kept in the drawn list of their kind (enabled_registry.h) while active and enabled.
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace cc
