#pragma once
// Route search on a built Detour mesh: numbers its polygons, collects their portals into a
// RouteGraph once, and turns a query's polygon ends into a corridor of polygon references.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/navigation/route_graph.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace cc {

enum class RouteReach {
  Complete,  // the corridor ends at the end polygon
  Partial,   // the end cannot be reached (or the corridor is too long); it was moved to the last polygon
  None,      // a reference is not of this mesh
};

class NavMeshRoutes {
 public:
  using PolyRef = std::uint32_t;  // Detour's polygon reference

  NavMeshRoutes(const dtNavMesh& mesh, const dtNavMeshQuery& query);

  // Corridor from `startRef` (holding `start`) towards `end` on `endRef`, at most `maxPolygons`
  // long. When the end is on another road island, or the corridor would be longer, `end` is
  // moved to the reachable point nearest to it and the result is Partial.
  [[nodiscard]] RouteReach FindCorridor(PolyRef startRef, const float* start, PolyRef endRef, float* end,
                                        int maxPolygons, std::vector<PolyRef>& corridor);

 private:
  struct Bounds {
    float min[3];
    float max[3];
  };

  int IndexOf(PolyRef ref) const;
  int NearestReachablePolygon(int startPolygon, const float* end, float* nearest);

  const dtNavMesh& mesh_;
  const dtNavMeshQuery& query_;
  std::vector<int> tileFirstPolygon_;  // per tile slot of the mesh
  std::vector<PolyRef> refs_;          // per polygon index
  std::vector<Bounds> bounds_;         // per polygon index
  RouteGraph graph_;
  std::vector<int> indices_;                           // reused corridor of polygon indices
  std::vector<std::pair<float, int>> candidates_;      // reused by the nearest-polygon search
};

}  // namespace cc
