#pragma once
// Shortest polygon corridor between two points of the navigation mesh: A* over the portals
// (edges shared by two polygons), with landmark distances as a tighter lower bound than the
// straight line, so a route across a grid of streets only looks at the streets near it.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace cc {

// An edge shared by two neighbouring polygons; a route crosses it at its midpoint.
struct RoutePortal {
  int polygonA = 0;
  int polygonB = 0;
  Vector3 midpoint;
};

class RouteGraph {
 public:
  // Polygons are numbered 0..polygonCount-1; portals naming a polygon outside that range are dropped.
  // The portals are kept in the order of a curve through the map, so those near each other on the
  // ground lie near each other in memory and a search along a street reads few cache lines.
  RouteGraph(int polygonCount, const std::vector<RoutePortal>& portals);

  int PolygonCount() const { return static_cast<int>(component_.size()); }
  int PortalCount() const { return static_cast<int>(portals_.size()); }
  // Polygons with the same component are connected by portals.
  int Component(int polygon) const { return component_[static_cast<size_t>(polygon)]; }

  // Polygons from `startPolygon` (holding `start`) to `endPolygon` (holding `end`), into
  // `corridor`. False, with an empty corridor, when the two are not connected or a polygon
  // is out of range. Reuses its buffers: one query at a time.
  [[nodiscard]] bool FindCorridor(int startPolygon, Vector3 start, int endPolygon, Vector3 end,
                                  std::vector<int>& corridor);

 private:
  // Landmarks spread over the map; on the 2 km grid city 4 give a route's p95 about 115 us, 8 about
  // 100 us and 16 about 75 us, for 64 bytes per crossing point.
  static constexpr int kLandmarks = 16;

  // A portal reached from one of its polygons goes on through the other one.
  struct Step {
    int to;      // portal * 2 + which of its polygons the route then goes through (0: A, 1: B)
    float cost;  // metres between the two midpoints
  };
  struct OpenEntry {
    float f;  // route so far plus the lower bound on the rest
    int node;
  };
  // Heap order for the open list: the smallest f on top. A type, not a function, so the heap inlines it.
  struct LowestFirst {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const { return a.f > b.f; }
  };
  // What a query keeps of one node, side by side, so reaching a node costs one read from memory.
  struct NodeState {
    std::uint32_t stamp = 0;  // the query that last touched it; the rest is valid only for that one
    float cost = 0;
    int parent = -1;          // previous portal; -1 from the start point
    std::uint8_t side = 0;    // polygon the node's route continues through, as in Step::to
    std::uint8_t closed = 0;
  };

  int SideThrough(int portal, int polygon) const;
  int PolygonOnSide(int portal, int side) const;
  void PickLandmarks();
  void DistancesFrom(int portal, std::vector<double>& distance) const;
  void PrepareEnd(int endPolygon, Vector3 end);
  // Asks memory for what reaching the node will read, ahead of the reach itself.
  void Prefetch(int node) const;
  float Heuristic(int node, Vector3 end) const;
  void Reach(int node, float cost, int parent, int side, Vector3 end);

  std::vector<RoutePortal> portals_;
  std::vector<int> component_;               // per polygon
  std::vector<int> polygonPortalStart_;      // per polygon + 1, into polygonPortals_
  std::vector<int> polygonPortals_;
  std::vector<int> stepStart_;               // per portal side (portal * 2 + side) + 1, into steps_
  std::vector<Step> steps_;
  int landmarkCount_ = 0;
  std::vector<float> landmarkDistance_;      // portal * kLandmarks + landmark, metres

  // Search state per node (portals, then the end point), valid where its stamp is generation_.
  std::uint32_t generation_ = 0;
  std::vector<NodeState> nodes_;
  std::vector<OpenEntry> open_;
  float endLandmark_[kLandmarks] = {};
  int usableLandmarks_[kLandmarks] = {};
  int usableCount_ = 0;
};

}  // namespace cc
