// Detour's tiles turned into one numbered polygon list with its portals; route queries then
// run on the flat RouteGraph instead of Detour's node pool.

#include "platform/navigation/navmesh_routes.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cc {
namespace {

static_assert(sizeof(dtPolyRef) == sizeof(NavMeshRoutes::PolyRef), "polygon references are 32-bit");

// Crossing points on a shared edge at most this far apart. A long edge (a road piece's side
// along a tile seam is 100 m) crossed only at its middle would make a straight drive along the
// seam look like a zigzag through that middle and send routes round the block instead. 20 m
// keeps routes as short as 5 m does on the grid cities while the search stays small.
constexpr float kCrossingSpacing = 20.0f;

// The part of a polygon edge a link covers (a whole inner edge, or the stretch of a tile-seam
// edge that the neighbour on the other tile overlaps), as crossing points spread along it.
void AddCrossings(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link, int from, int to,
                  std::vector<RoutePortal>& out) {
  const float* a = &tile.verts[poly.verts[link.edge] * 3];
  const float* b = &tile.verts[poly.verts[(link.edge + 1) % poly.vertCount] * 3];
  float t0 = 0, t1 = 1;
  if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
    t0 = static_cast<float>(link.bmin) / 255.0f;
    t1 = static_cast<float>(link.bmax) / 255.0f;
  }
  const Vector3 edgeStart{a[0], a[1], a[2]}, edge{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float length = edge.Magnitude() * std::fabs(t1 - t0);
  const int count = std::max(1, static_cast<int>(std::ceil(length / kCrossingSpacing)));
  for (int i = 0; i < count; ++i) {
    const float t = t0 + (t1 - t0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    out.push_back({from, to, edgeStart + edge * t});
  }
}

float SquaredDistanceToBox(const float* p, const float* min, const float* max) {
  float sum = 0;
  for (int k = 0; k < 3; ++k) {
    const float d = p[k] < min[k] ? min[k] - p[k] : (p[k] > max[k] ? p[k] - max[k] : 0);
    sum += d * d;
  }
  return sum;
}

int DecodeIndex(const dtNavMesh& mesh, const std::vector<int>& tileFirst, dtPolyRef ref) {
  if (!ref || !mesh.isValidPolyRef(ref)) return -1;
  unsigned int salt = 0, tile = 0, poly = 0;
  mesh.decodePolyId(ref, salt, tile, poly);
  if (tile >= tileFirst.size()) return -1;
  return tileFirst[tile] + static_cast<int>(poly);
}

std::vector<RoutePortal> CollectPortals(const dtNavMesh& mesh, const std::vector<int>& tileFirst) {
  std::vector<RoutePortal> portals;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
      const int from = tileFirst[static_cast<size_t>(t)] + i;
      for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        const dtLink& link = tile->links[k];
        const int to = DecodeIndex(mesh, tileFirst, link.ref);
        // Each shared edge once, from its lower-numbered side; the other side links back.
        if (to > from) AddCrossings(*tile, poly, link, from, to, portals);
      }
    }
  }
  return portals;
}

std::vector<int> NumberTiles(const dtNavMesh& mesh, int& polygonCount) {
  std::vector<int> first(static_cast<size_t>(mesh.getMaxTiles()), 0);
  polygonCount = 0;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    first[static_cast<size_t>(t)] = polygonCount;
    if (const dtMeshTile* tile = mesh.getTile(t); tile && tile->header) polygonCount += tile->header->polyCount;
  }
  return first;
}

int PolygonCountOf(const dtNavMesh& mesh) {
  int count = 0;
  NumberTiles(mesh, count);
  return count;
}

}  // namespace

NavMeshRoutes::NavMeshRoutes(const dtNavMesh& mesh, const dtNavMeshQuery& query)
    : mesh_(mesh),
      query_(query),
      tileFirstPolygon_([&] {
        int count = 0;
        return NumberTiles(mesh, count);
      }()),
      graph_(PolygonCountOf(mesh), CollectPortals(mesh, tileFirstPolygon_)) {
  refs_.resize(static_cast<size_t>(graph_.PolygonCount()));
  bounds_.resize(refs_.size());
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const size_t index = static_cast<size_t>(tileFirstPolygon_[static_cast<size_t>(t)] + i);
      refs_[index] = base | static_cast<dtPolyRef>(i);
      const dtPoly& poly = tile->polys[i];
      Bounds& box = bounds_[index];
      for (int k = 0; k < 3; ++k) {
        box.min[k] = std::numeric_limits<float>::max();
        box.max[k] = std::numeric_limits<float>::lowest();
      }
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* p = &tile->verts[poly.verts[v] * 3];
        for (int k = 0; k < 3; ++k) {
          box.min[k] = std::min(box.min[k], p[k]);
          box.max[k] = std::max(box.max[k], p[k]);
        }
      }
    }
  }
  indices_.reserve(refs_.size());
  candidates_.reserve(refs_.size());
}

int NavMeshRoutes::IndexOf(PolyRef ref) const { return DecodeIndex(mesh_, tileFirstPolygon_, ref); }

// The polygon connected to the start whose nearest point lies closest to `end`; its box is a
// lower bound on that distance, so most polygons are never looked at closely.
int NavMeshRoutes::NearestReachablePolygon(int startPolygon, const float* end, float* nearest) {
  candidates_.clear();
  const int component = graph_.Component(startPolygon);
  for (int i = 0; i < graph_.PolygonCount(); ++i)
    if (graph_.Component(i) == component)
      candidates_.emplace_back(SquaredDistanceToBox(end, bounds_[static_cast<size_t>(i)].min,
                                                    bounds_[static_cast<size_t>(i)].max),
                               i);
  std::sort(candidates_.begin(), candidates_.end());
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& [lowerBound, polygon] : candidates_) {
    if (lowerBound > bestDistance) break;
    float point[3];
    if (dtStatusFailed(query_.closestPointOnPoly(refs_[static_cast<size_t>(polygon)], end, point, nullptr))) continue;
    float d = 0;
    for (int k = 0; k < 3; ++k) d += (point[k] - end[k]) * (point[k] - end[k]);
    if (d < bestDistance) {
      bestDistance = d;
      best = polygon;
      std::copy(point, point + 3, nearest);
    }
  }
  return best;
}

RouteReach NavMeshRoutes::FindCorridor(PolyRef startRef, const float* start, PolyRef endRef, float* end,
                                       int maxPolygons, std::vector<PolyRef>& corridor) {
  corridor.clear();
  const int from = IndexOf(startRef);
  int to = IndexOf(endRef);
  if (from < 0 || to < 0 || maxPolygons <= 0) return RouteReach::None;
  bool partial = false;
  if (graph_.Component(from) != graph_.Component(to)) {
    float nearest[3];
    to = NearestReachablePolygon(from, end, nearest);
    if (to < 0) return RouteReach::None;
    std::copy(nearest, nearest + 3, end);
    partial = true;
  }
  if (!graph_.FindCorridor(from, {start[0], start[1], start[2]}, to, {end[0], end[1], end[2]}, indices_))
    return RouteReach::None;
  if (static_cast<int>(indices_.size()) > maxPolygons) {
    indices_.resize(static_cast<size_t>(maxPolygons));
    float nearest[3];
    if (dtStatusFailed(query_.closestPointOnPoly(refs_[static_cast<size_t>(indices_.back())], end, nearest, nullptr)))
      return RouteReach::None;
    std::copy(nearest, nearest + 3, end);
    partial = true;
  }
  for (int index : indices_) corridor.push_back(refs_[static_cast<size_t>(index)]);
  return partial ? RouteReach::Partial : RouteReach::Complete;
}

}  // namespace cc
