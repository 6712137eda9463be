// A* over the portals of the navigation mesh. A route is a chain of portals: from the start
// point to a portal of the start polygon, from portal to portal across the polygon they
// share, and from a portal of the end polygon to the end point, each leg a straight line
// between midpoints. Node state lives in flat arrays stamped with the query's generation,
// so a query neither clears them nor allocates.

#include "platform/navigation/route_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace cc {
namespace {

constexpr float kUnreached = std::numeric_limits<float>::infinity();

// Straight-line metres, inlined into the search's inner loop.
float Between(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The two 16-bit numbers' bits interleaved: nearby cells of a grid get nearby codes.
std::uint32_t Interleave(std::uint32_t x, std::uint32_t z) {
  auto spread = [](std::uint32_t v) {
    v &= 0xffff;
    v = (v | (v << 8)) & 0x00ff00ff;
    v = (v | (v << 4)) & 0x0f0f0f0f;
    v = (v | (v << 2)) & 0x33333333;
    v = (v | (v << 1)) & 0x55555555;
    return v;
  };
  return spread(x) | (spread(z) << 1);
}

// The portals along a Z-shaped curve over the map seen from above.
void SortAlongCurve(std::vector<RoutePortal>& portals) {
  if (portals.empty()) return;
  float minX = portals[0].midpoint.x, maxX = minX, minZ = portals[0].midpoint.z, maxZ = minZ;
  for (const RoutePortal& p : portals) {
    minX = std::min(minX, p.midpoint.x);
    maxX = std::max(maxX, p.midpoint.x);
    minZ = std::min(minZ, p.midpoint.z);
    maxZ = std::max(maxZ, p.midpoint.z);
  }
  const float scale = 65535.0f / std::max({maxX - minX, maxZ - minZ, 1e-3f});
  auto code = [&](const RoutePortal& p) {
    // NaN or far-off midpoints are held at the edges: the order only has to be an order.
    const float x = std::clamp((p.midpoint.x - minX) * scale, 0.0f, 65535.0f);
    const float z = std::clamp((p.midpoint.z - minZ) * scale, 0.0f, 65535.0f);
    return Interleave(x == x ? static_cast<std::uint32_t>(x) : 0, z == z ? static_cast<std::uint32_t>(z) : 0);
  };
  std::vector<std::pair<std::uint32_t, int>> order;
  order.reserve(portals.size());
  for (size_t i = 0; i < portals.size(); ++i) order.emplace_back(code(portals[i]), static_cast<int>(i));
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RoutePortal> sorted;
  sorted.reserve(portals.size());
  for (const auto& [key, index] : order) sorted.push_back(portals[static_cast<size_t>(index)]);
  portals.swap(sorted);
}

int FindRoot(std::vector<int>& parent, int i) {
  while (parent[static_cast<size_t>(i)] != i) {
    parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    i = parent[static_cast<size_t>(i)];
  }
  return i;
}

}  // namespace

RouteGraph::RouteGraph(int polygonCount, const std::vector<RoutePortal>& portals) {
  polygonCount = std::max(polygonCount, 0);
  const auto inRange = [polygonCount](int p) { return p >= 0 && p < polygonCount; };
  for (const RoutePortal& portal : portals)
    if (inRange(portal.polygonA) && inRange(portal.polygonB) && portal.polygonA != portal.polygonB)
      portals_.push_back(portal);
  SortAlongCurve(portals_);
  const int portalCount = PortalCount();

  // Portals of each polygon, and which polygons are connected at all.
  std::vector<int> root(static_cast<size_t>(polygonCount));
  for (int i = 0; i < polygonCount; ++i) root[static_cast<size_t>(i)] = i;
  polygonPortalStart_.assign(static_cast<size_t>(polygonCount) + 1, 0);
  for (const RoutePortal& portal : portals_) {
    ++polygonPortalStart_[static_cast<size_t>(portal.polygonA) + 1];
    ++polygonPortalStart_[static_cast<size_t>(portal.polygonB) + 1];
    const int a = FindRoot(root, portal.polygonA), b = FindRoot(root, portal.polygonB);
    if (a != b) root[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
  }
  for (int i = 0; i < polygonCount; ++i)
    polygonPortalStart_[static_cast<size_t>(i) + 1] += polygonPortalStart_[static_cast<size_t>(i)];
  polygonPortals_.resize(static_cast<size_t>(polygonPortalStart_.back()));
  std::vector<int> fill(polygonPortalStart_.begin(), polygonPortalStart_.end() - 1);
  for (int p = 0; p < portalCount; ++p) {
    polygonPortals_[static_cast<size_t>(fill[static_cast<size_t>(portals_[static_cast<size_t>(p)].polygonA)]++)] = p;
    polygonPortals_[static_cast<size_t>(fill[static_cast<size_t>(portals_[static_cast<size_t>(p)].polygonB)]++)] = p;
  }
  component_.resize(static_cast<size_t>(polygonCount));
  for (int i = 0; i < polygonCount; ++i) component_[static_cast<size_t>(i)] = FindRoot(root, i);

  // Steps on from each portal through each of its polygons.
  stepStart_.assign(static_cast<size_t>(portalCount) * 2 + 1, 0);
  for (int p = 0; p < portalCount; ++p) {
    for (int side = 0; side < 2; ++side) {
      const int through = PolygonOnSide(p, side);
      const Vector3 from = portals_[static_cast<size_t>(p)].midpoint;
      for (int k = polygonPortalStart_[static_cast<size_t>(through)];
           k < polygonPortalStart_[static_cast<size_t>(through) + 1]; ++k) {
        const int q = polygonPortals_[static_cast<size_t>(k)];
        if (q == p) continue;
        steps_.push_back({q * 2 + 1 - SideThrough(q, through),
                          Vector3::Distance(from, portals_[static_cast<size_t>(q)].midpoint)});
      }
      stepStart_[static_cast<size_t>(p) * 2 + side + 1] = static_cast<int>(steps_.size());
    }
  }

  PickLandmarks();

  const size_t nodes = static_cast<size_t>(portalCount) + 1;  // the portals, then the end point
  nodes_.assign(nodes, NodeState{});
  open_.reserve(nodes * 4);
}

int RouteGraph::SideThrough(int portal, int polygon) const {
  return portals_[static_cast<size_t>(portal)].polygonA == polygon ? 0 : 1;
}

int RouteGraph::PolygonOnSide(int portal, int side) const {
  const RoutePortal& p = portals_[static_cast<size_t>(portal)];
  return side == 0 ? p.polygonA : p.polygonB;
}

// Exact route lengths from one portal to every other, over both polygons of each portal.
void RouteGraph::DistancesFrom(int portal, std::vector<double>& distance) const {
  distance.assign(portals_.size(), std::numeric_limits<double>::infinity());
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  distance[static_cast<size_t>(portal)] = 0;
  open.push({0.0, portal});
  while (!open.empty()) {
    const auto [d, p] = open.top();
    open.pop();
    if (d > distance[static_cast<size_t>(p)]) continue;
    for (int k = stepStart_[static_cast<size_t>(p) * 2]; k < stepStart_[static_cast<size_t>(p) * 2 + 2]; ++k) {
      const Step& step = steps_[static_cast<size_t>(k)];
      const double next = d + step.cost;
      const int to = step.to / 2;
      if (next < distance[static_cast<size_t>(to)]) {
        distance[static_cast<size_t>(to)] = next;
        open.push({next, to});
      }
    }
  }
}

// Landmarks spread out over the largest connected road network, each next one the portal
// farthest from those already picked (the city's far corners first).
void RouteGraph::PickLandmarks() {
  const int portalCount = PortalCount();
  landmarkDistance_.assign(static_cast<size_t>(portalCount) * kLandmarks, kUnreached);
  if (portalCount == 0) return;
  std::vector<int> portalsPerComponent(component_.size(), 0);
  for (const RoutePortal& p : portals_) ++portalsPerComponent[static_cast<size_t>(Component(p.polygonA))];
  const int main = static_cast<int>(std::max_element(portalsPerComponent.begin(), portalsPerComponent.end()) -
                                    portalsPerComponent.begin());
  int seed = 0;
  while (Component(portals_[static_cast<size_t>(seed)].polygonA) != main) ++seed;

  std::vector<double> distance, nearestLandmark(static_cast<size_t>(portalCount), 0);
  DistancesFrom(seed, distance);
  nearestLandmark = distance;
  for (int l = 0; l < kLandmarks; ++l) {
    int farthest = -1;
    double farthestDistance = 0;
    for (int p = 0; p < portalCount; ++p) {
      const double d = nearestLandmark[static_cast<size_t>(p)];
      if (std::isfinite(d) && d > farthestDistance) {
        farthestDistance = d;
        farthest = p;
      }
    }
    if (farthest < 0) break;  // every portal is already a landmark's neighbour at distance 0
    DistancesFrom(farthest, distance);
    for (int p = 0; p < portalCount; ++p) {
      const double d = distance[static_cast<size_t>(p)];
      landmarkDistance_[static_cast<size_t>(p) * kLandmarks + l] = static_cast<float>(d);
      if (l == 0 || d < nearestLandmark[static_cast<size_t>(p)]) nearestLandmark[static_cast<size_t>(p)] = d;
    }
    landmarkCount_ = l + 1;
  }
}

// Route length from each landmark to the end point, entering the end polygon by its best portal.
void RouteGraph::PrepareEnd(int endPolygon, Vector3 end) {
  usableCount_ = 0;
  for (int l = 0; l < landmarkCount_; ++l) {
    float best = kUnreached;
    for (int k = polygonPortalStart_[static_cast<size_t>(endPolygon)];
         k < polygonPortalStart_[static_cast<size_t>(endPolygon) + 1]; ++k) {
      const int p = polygonPortals_[static_cast<size_t>(k)];
      best = std::min(best, landmarkDistance_[static_cast<size_t>(p) * kLandmarks + l] +
                                Vector3::Distance(portals_[static_cast<size_t>(p)].midpoint, end));
    }
    if (std::isfinite(best)) {
      endLandmark_[usableCount_] = best;
      usableLandmarks_[usableCount_++] = l;
    }
  }
}

// Lower bound on the rest of the route: the straight line, or the triangle inequality through
// a landmark, whichever is longer. Both are consistent, so each node is settled once.
float RouteGraph::Heuristic(int node, Vector3 end) const {
  if (node == PortalCount()) return 0;
  float bound = Between(portals_[static_cast<size_t>(node)].midpoint, end);
  const float* fromLandmarks = &landmarkDistance_[static_cast<size_t>(node) * kLandmarks];
  for (int i = 0; i < usableCount_; ++i)
    bound = std::max(bound, std::fabs(endLandmark_[i] - fromLandmarks[usableLandmarks_[i]]));
  return bound;
}

void RouteGraph::Prefetch(int node) const {
  __builtin_prefetch(&nodes_[static_cast<size_t>(node)]);
  __builtin_prefetch(&landmarkDistance_[static_cast<size_t>(node) * kLandmarks]);
  __builtin_prefetch(&portals_[static_cast<size_t>(node)].midpoint);
}

void RouteGraph::Reach(int node, float cost, int parent, int side, Vector3 end) {
  NodeState& state = nodes_[static_cast<size_t>(node)];
  if (state.stamp != generation_) {
    state.stamp = generation_;
    state.cost = kUnreached;
    state.closed = 0;
  }
  if (state.closed || cost >= state.cost) return;
  state.cost = cost;
  state.parent = parent;
  state.side = static_cast<std::uint8_t>(side);
  open_.push_back({cost + Heuristic(node, end), node});
  std::push_heap(open_.begin(), open_.end(), LowestFirst{});
}

bool RouteGraph::FindCorridor(int startPolygon, Vector3 start, int endPolygon, Vector3 end,
                              std::vector<int>& corridor) {
  corridor.clear();
  const int polygonCount = PolygonCount();
  if (startPolygon < 0 || startPolygon >= polygonCount || endPolygon < 0 || endPolygon >= polygonCount) return false;
  if (Component(startPolygon) != Component(endPolygon)) return false;
  if (startPolygon == endPolygon) {
    corridor.push_back(startPolygon);
    return true;
  }
  if (++generation_ == 0) {  // wrapped: forget every stamp once
    for (NodeState& state : nodes_) state.stamp = 0;
    generation_ = 1;
  }
  open_.clear();
  PrepareEnd(endPolygon, end);
  const int endNode = PortalCount();

  for (int k = polygonPortalStart_[static_cast<size_t>(startPolygon)];
       k < polygonPortalStart_[static_cast<size_t>(startPolygon) + 1]; ++k) {
    const int p = polygonPortals_[static_cast<size_t>(k)];
    Reach(p, Between(start, portals_[static_cast<size_t>(p)].midpoint), -1, 1 - SideThrough(p, startPolygon),
          end);
  }
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), LowestFirst{});
    const int node = open_.back().node;
    open_.pop_back();
    const size_t n = static_cast<size_t>(node);
    NodeState& state = nodes_[n];
    if (state.closed) continue;  // an older, longer entry for a node already settled
    state.closed = 1;
    if (node == endNode) break;
    const int through = PolygonOnSide(node, state.side);
    const float cost = state.cost;
    if (through == endPolygon) {
      // Leaving the end polygon again never gets nearer its own point: it is convex.
      Reach(endNode, cost + Between(portals_[n].midpoint, end), node, 0, end);
      continue;
    }
    const int first = stepStart_[n * 2 + state.side], last = stepStart_[n * 2 + state.side + 1];
    // The neighbours lie anywhere in memory: all of them are asked for before the first is read.
    for (int k = first; k < last; ++k) Prefetch(steps_[static_cast<size_t>(k)].to / 2);
    for (int k = first; k < last; ++k) {
      const Step& step = steps_[static_cast<size_t>(k)];
      Reach(step.to / 2, cost + step.cost, node, step.to % 2, end);
    }
  }
  const NodeState& reached = nodes_[static_cast<size_t>(endNode)];
  if (reached.stamp != generation_ || !reached.closed) return false;

  for (int p = reached.parent; p >= 0; p = nodes_[static_cast<size_t>(p)].parent)
    corridor.push_back(PolygonOnSide(p, nodes_[static_cast<size_t>(p)].side));
  corridor.push_back(startPolygon);
  std::reverse(corridor.begin(), corridor.end());
  return true;
}

}  // namespace cc
