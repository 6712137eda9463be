// Building the ground square's cell grid, and the box-against-triangle overlap test.

#include "platform/physics/ground_grid.h"

#include <cmath>
#include <limits>

namespace cc::physics_detail {

namespace {

constexpr float kCell = 4;      // metres: a cell holds the few triangles under one wheel
constexpr int kMaxCells = 256;  // per side; a larger square gets larger cells

// Whether the triangle seen from above (x, z) overlaps the square: no edge of either separates
// them. A face seen edge-on is a segment, which the same test handles.
bool TriangleReachesSquare(const Vector3* t, float minX, float maxX, float minZ, float maxZ) {
  const float sx[4] = {minX, maxX, maxX, minX}, sz[4] = {minZ, minZ, maxZ, maxZ};
  for (int e = 0; e < 3; ++e) {
    const int f = (e + 1) % 3;
    const float nx = t[f].z - t[e].z, nz = t[e].x - t[f].x;  // perpendicular to the edge
    if (nx == 0 && nz == 0) continue;
    float triMin = 0, triMax = 0, squareMin = 0, squareMax = 0;
    for (int k = 0; k < 3; ++k) {
      const float d = nx * t[k].x + nz * t[k].z;
      triMin = k == 0 ? d : std::min(triMin, d);
      triMax = k == 0 ? d : std::max(triMax, d);
    }
    for (int k = 0; k < 4; ++k) {
      const float d = nx * sx[k] + nz * sz[k];
      squareMin = k == 0 ? d : std::min(squareMin, d);
      squareMax = k == 0 ? d : std::max(squareMax, d);
    }
    if (triMax < squareMin || squareMax < triMin) return false;
  }
  return true;  // the square's own axes are covered by the cell range from the triangle's bounds
}

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Whether the projections of the triangle and of the box on `axis` are apart.
bool Separates(Vector3 axis, const Vector3 t[3], Vector3 half) {
  const float a = Vector3::Dot(t[0], axis), b = Vector3::Dot(t[1], axis), c = Vector3::Dot(t[2], axis);
  const float reach = half.x * std::fabs(axis.x) + half.y * std::fabs(axis.y) + half.z * std::fabs(axis.z);
  return std::min({a, b, c}) > reach || std::max({a, b, c}) < -reach;
}

}  // namespace

bool TriangleTouchesBox(const Vector3 t[3], Vector3 half) {
  for (int axis = 0; axis < 3; ++axis) {
    const float h = Axis(half, axis);
    const float a = Axis(t[0], axis), b = Axis(t[1], axis), c = Axis(t[2], axis);
    if (std::min({a, b, c}) > h || std::max({a, b, c}) < -h) return false;
  }
  const Vector3 edges[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
  if (Separates(Vector3::Cross(edges[0], edges[1]), t, half)) return false;
  const Vector3 boxAxes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  for (const Vector3& edge : edges)
    for (const Vector3& boxAxis : boxAxes)
      if (Separates(Vector3::Cross(edge, boxAxis), t, half)) return false;
  return true;
}

void GroundGrid::Build(std::vector<Vector3> corners, Vector3 min, Vector3 max) {
  corners_ = std::move(corners);
  cell_ = std::max({kCell, (max.x - min.x) / kMaxCells, (max.z - min.z) / kMaxCells});
  x0_ = CellOf(min.x, cell_);
  z0_ = CellOf(min.z, cell_);
  nx_ = CellOf(max.x, cell_) - x0_ + 1;
  nz_ = CellOf(max.z, cell_) - z0_ + 1;
  const int count = triangleCount();
  auto cellsOf = [&](int triangle, auto visit) {
    const Vector3* t = Corners(triangle);
    const int x0 = Clamp(CellX(std::min({t[0].x, t[1].x, t[2].x})), 0, nx_ - 1);
    const int x1 = Clamp(CellX(std::max({t[0].x, t[1].x, t[2].x})), 0, nx_ - 1);
    const int z0 = Clamp(CellZ(std::min({t[0].z, t[1].z, t[2].z})), 0, nz_ - 1);
    const int z1 = Clamp(CellZ(std::max({t[0].z, t[1].z, t[2].z})), 0, nz_ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        // Seen from above, a face's triangle covers half of its bounds: only cells it reaches.
        const float pad = cell_ * 1e-3f;
        const float minX = static_cast<float>(x0_ + x) * cell_ - pad, maxX = minX + cell_ + 2 * pad;
        const float minZ = static_cast<float>(z0_ + z) * cell_ - pad, maxZ = minZ + cell_ + 2 * pad;
        if (TriangleReachesSquare(t, minX, maxX, minZ, maxZ)) visit(z * nx_ + x);
      }
  };
  first_.assign(static_cast<std::size_t>(nx_ * nz_ + 1), 0);
  for (int t = 0; t < count; ++t) cellsOf(t, [&](int cell) { ++first_[static_cast<std::size_t>(cell + 1)]; });
  for (std::size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
  entries_.assign(static_cast<std::size_t>(first_.back()), Entry{});
  std::vector<int> next(first_.begin(), first_.end() - 1);
  for (int t = 0; t < count; ++t) {
    const Vector3* c = Corners(t);
    const Entry entry{t,
                      {std::min({c[0].x, c[1].x, c[2].x}), std::min({c[0].y, c[1].y, c[2].y}),
                       std::min({c[0].z, c[1].z, c[2].z})},
                      {std::max({c[0].x, c[1].x, c[2].x}), std::max({c[0].y, c[1].y, c[2].y}),
                       std::max({c[0].z, c[1].z, c[2].z})}};
    cellsOf(t, [&](int cell) { entries_[static_cast<std::size_t>(next[static_cast<std::size_t>(cell)]++)] = entry; });
  }
  // An empty cell's span is empty: no height falls inside it.
  spans_.assign(static_cast<std::size_t>(nx_ * nz_), Span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()});
  for (std::size_t cell = 0; cell + 1 < first_.size(); ++cell)
    for (int at = first_[cell]; at < first_[cell + 1]; ++at) {
      const Entry& entry = entries_[static_cast<std::size_t>(at)];
      spans_[cell].bottom = std::min(spans_[cell].bottom, entry.min.y);
      spans_[cell].top = std::max(spans_[cell].top, entry.max.y);
    }
  visited_.assign(static_cast<std::size_t>(count), 0u);
  query_ = 0;
}

}  // namespace cc::physics_detail
