/*
 * Reads and writes points within the current count; none of these calls grows the list, so
 * setPositionCount has to come first.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace cc {

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer of '" + name() + "': point " + std::to_string(index) + " is out of range (" +
               std::to_string(positionCount()) + " points)");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::Zero();
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
  // With a count of 3, the last 2 of 5 given points are dropped; with 2 given, the third keeps its
  // old position.
  const std::size_t count = std::min(points.size(), positions_.size());
  std::copy_n(points.begin(), count, positions_.begin());
}

}  // namespace cc
