#pragma once
// The triangles of one merged ground square by the cells of a flat grid over it, so a wheel's
// ray or a car body's box tries only the triangles near it instead of walking the mesh's tree.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace cc::physics_detail {

// Whether the triangle (corners in the box's own frame) and the box of these half sizes centred
// on that frame's origin overlap: no axis of the box, of the triangle's face or of an edge-axis
// pair separates them.
bool TriangleTouchesBox(const Vector3 corners[3], Vector3 half);

class GroundGrid {
 public:
  // Triangles as three corners each, side by side; the grid covers min..max seen from above.
  void Build(std::vector<Vector3> corners, Vector3 min, Vector3 max);

  int triangleCount() const { return static_cast<int>(corners_.size() / 3); }
  const Vector3* Corners(int triangle) const { return &corners_[static_cast<std::size_t>(3 * triangle)]; }

  // Calls visit(triangle) once for each triangle whose bounds meet min..max. False, visiting
  // nothing, when the bounds cover more than `maxCells` cells (the caller walks the tree instead).
  template <class Visit>
  bool ForEachNear(Vector3 min, Vector3 max, int maxCells, Visit visit) const;

 private:
  struct Entry {
    int triangle;
    Vector3 min, max;  // the triangle's bounds, beside its number so a cell is read in one sweep
  };
  // A coordinate far off (or not a number) is held at the edge so the cell number cannot overflow.
  static int CellOf(float coordinate, float cell) {
    constexpr float kFar = 1e7f;
    if (!(coordinate > -kFar)) coordinate = -kFar;
    if (!(coordinate < kFar)) coordinate = kFar;
    return static_cast<int>(std::floor(coordinate / cell));
  }
  int CellX(float x) const { return CellOf(x, cell_) - x0_; }
  int CellZ(float z) const { return CellOf(z, cell_) - z0_; }

  float cell_ = 4;
  int x0_ = 0, z0_ = 0, nx_ = 0, nz_ = 0;
  std::vector<int> first_;  // per cell, where its entries start; one more at the end
  // Per cell, the lowest and highest point of its triangles: a car's body riding above the road
  // passes over most cells without reading their entries.
  struct Span {
    float bottom, top;
  };
  std::vector<Span> spans_;
  std::vector<Entry> entries_;
  std::vector<Vector3> corners_;
  // A triangle reaching several cells is visited once per query: its stamp names the query.
  mutable std::vector<std::uint32_t> visited_;
  mutable std::uint32_t query_ = 0;
};

template <class Visit>
bool GroundGrid::ForEachNear(Vector3 min, Vector3 max, int maxCells, Visit visit) const {
  if (nx_ == 0 || nz_ == 0) return true;
  const int x0 = std::max(CellX(min.x), 0), x1 = std::min(CellX(max.x), nx_ - 1);
  const int z0 = std::max(CellZ(min.z), 0), z1 = std::min(CellZ(max.z), nz_ - 1);
  if (x1 < x0 || z1 < z0) return true;  // beside the square's triangles
  if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > maxCells) return false;
  const bool oneCell = x0 == x1 && z0 == z1;
  if (!oneCell && ++query_ == 0) {  // the stamps wrapped: start them again
    std::fill(visited_.begin(), visited_.end(), 0u);
    query_ = 1;
  }
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const auto cell = static_cast<std::size_t>(z * nx_ + x);
      if (spans_[cell].top < min.y || spans_[cell].bottom > max.y) continue;
      for (int at = first_[cell]; at < first_[cell + 1]; ++at) {
        const Entry& entry = entries_[static_cast<std::size_t>(at)];
        if (entry.max.y < min.y || entry.min.y > max.y || entry.max.x < min.x || entry.min.x > max.x ||
            entry.max.z < min.z || entry.min.z > max.z)
          continue;
        if (!oneCell) {
          std::uint32_t& stamp = visited_[static_cast<std::size_t>(entry.triangle)];
          if (stamp == query_) continue;
          stamp = query_;
        }
        visit(entry.triangle);
      }
    }
  return true;
}

}  // namespace cc::physics_detail
