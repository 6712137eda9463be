/*
 * Checks RouteGraph against a slower, independent search on small grid mazes. Maze turns rows of
 * text into polygons and portals, which are handed to a RouteGraph; it can also measure a given
 * corridor and work out the shortest possible length by itself. The random test compares lengths
 * and not polygon lists, because different corridors can be equally short. Lengths run from the
 * start through the portal midpoints to the end, so both sides must measure in that same way.
 */
#include "platform/navigation/route_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

namespace cc {
namespace {

// A maze of 10 m square cells seen from above: '.' is road, '#' is not. Each road cell is a
// polygon; neighbouring road cells share a portal at the middle of their common side.
struct Maze {
  int width = 0, height = 0;
  std::vector<int> polygonOfCell;  // -1 for walls
  std::vector<Vector3> centre;     // per polygon
  std::vector<RoutePortal> portals;
  std::vector<std::vector<int>> portalsOf;  // per polygon

  // All rows must be as long as the first, which sets the width, and there must be at least one.
  // Polygons are numbered row by row, skipping walls: "..#.." twice gives 0 1 # 2 3 and 4 5 # 6 7.
  explicit Maze(const std::vector<std::string>& rows) {
    height = static_cast<int>(rows.size());
    width = static_cast<int>(rows[0].size());
    polygonOfCell.assign(static_cast<size_t>(width * height), -1);
    for (int z = 0; z < height; ++z)
      for (int x = 0; x < width; ++x)
        if (rows[static_cast<size_t>(z)][static_cast<size_t>(x)] == '.') {
          polygonOfCell[static_cast<size_t>(z * width + x)] = static_cast<int>(centre.size());
          centre.push_back({x * 10.0f + 5, 0, z * 10.0f + 5});
        }
    // A second pass, because the cell in the next row has no number yet while the first one runs.
    for (int z = 0; z < height; ++z)
      for (int x = 0; x < width; ++x) {
        const int here = At(x, z);
        if (here < 0) continue;
        // Looking only right and down gives each shared side one portal. Cells (0, 0) and (1, 0)
        // meet at x = 10, z = 5.
        if (x + 1 < width && At(x + 1, z) >= 0) portals.push_back({here, At(x + 1, z), {x * 10.0f + 10, 0, z * 10.0f + 5}});
        if (z + 1 < height && At(x, z + 1) >= 0) portals.push_back({here, At(x, z + 1), {x * 10.0f + 5, 0, z * 10.0f + 10}});
      }
    portalsOf.resize(centre.size());
    // Each portal is listed under both of its polygons, so it can be crossed either way.
    for (int p = 0; p < static_cast<int>(portals.size()); ++p) {
      portalsOf[static_cast<size_t>(portals[static_cast<size_t>(p)].polygonA)].push_back(p);
      portalsOf[static_cast<size_t>(portals[static_cast<size_t>(p)].polygonB)].push_back(p);
    }
  }
  // x and z must lie inside the maze; a wall gives -1.
  int At(int x, int z) const { return polygonOfCell[static_cast<size_t>(z * width + x)]; }
  int Polygons() const { return static_cast<int>(centre.size()); }

  // Length of a corridor driven through the portal midpoints, from `start` to `end`.
  float Length(const std::vector<int>& corridor, Vector3 start, Vector3 end) const {
    Vector3 at = start;
    float length = 0;
    for (size_t i = 0; i + 1 < corridor.size(); ++i) {
      const RoutePortal* crossing = nullptr;
      for (int index : portalsOf[static_cast<size_t>(corridor[i])]) {
        const RoutePortal& p = portals[static_cast<size_t>(index)];
        // Two cells share at most one side, so at most one portal can match.
        if (p.polygonA == corridor[i + 1] || p.polygonB == corridor[i + 1]) crossing = &p;
      }
      // An infinite length makes the comparison with the shortest one fail, so a corridor that
      // jumps between cells cannot pass.
      if (!crossing) return std::numeric_limits<float>::infinity();  // not neighbours
      length += Vector3::Distance(at, crossing->midpoint);
      at = crossing->midpoint;
    }
    // A corridor of one polygon skips the loop and yields the straight distance.
    return length + Vector3::Distance(at, end);
  }

  // Shortest such length by plain Dijkstra over the portals, no lower bounds.
  float ShortestLength(int from, Vector3 start, int to, Vector3 end) const {
    // Without this the search would force the route out through a portal and back.
    if (from == to) return Vector3::Distance(start, end);
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> best(portals.size(), inf);
    using Entry = std::pair<float, int>;
    // std::greater puts the smallest distance on top; pairs compare by distance first and portal
    // index second.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const auto touches = [&](int portal, int polygon) {
      return portals[static_cast<size_t>(portal)].polygonA == polygon || portals[static_cast<size_t>(portal)].polygonB == polygon;
    };
    for (int p : portalsOf[static_cast<size_t>(from)])
      open.push({Vector3::Distance(start, portals[static_cast<size_t>(p)].midpoint), p});
    float answer = inf;
    while (!open.empty()) {
      const auto [d, p] = open.top();
      open.pop();
      // A portal may be queued several times. Its first pop carries the shortest distance, so
      // later ones are skipped, which also ends the search.
      if (d >= best[static_cast<size_t>(p)]) continue;
      best[static_cast<size_t>(p)] = d;
      const RoutePortal& mine = portals[static_cast<size_t>(p)];
      // The first portal reached on the target polygon need not be the best, as the last leg
      // differs, so the search keeps the minimum and runs until the queue is empty.
      if (touches(p, to)) answer = std::min(answer, d + Vector3::Distance(mine.midpoint, end));
      // Goes on through both sides, including the one it came from; going back only makes entries
      // that the check above discards.
      for (int polygon : {mine.polygonA, mine.polygonB})
        for (int q : portalsOf[static_cast<size_t>(polygon)])
          if (q != p) open.push({d + Vector3::Distance(mine.midpoint, portals[static_cast<size_t>(q)].midpoint), q});
    }
    // Still infinite when no portal of the target was reached, which the test reads as "no route".
    return answer;
  }
};

// Each cell becomes a wall independently with probability wallShare, so islands can arise and both
// outcomes get tested.
std::vector<std::string> RandomMaze(std::mt19937& rng, int width, int height, float wallShare) {
  std::bernoulli_distribution wall(wallShare);
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
  for (auto& row : rows)
    for (char& c : row)
      if (wall(rng)) c = '#';
  return rows;
}

TEST(RouteGraph, CorridorsAreAsShortAsAPlainSearchOnRandomMazesAndRepeatedQueries) {
  // A constant seed repeats the same mazes on each run with one standard library; the
  // distributions may draw differently in another.
  std::mt19937 rng(7);
  for (int mazeIndex = 0; mazeIndex < 4; ++mazeIndex) {
    const Maze maze(RandomMaze(rng, 24, 18, 0.3f));
    RouteGraph graph(maze.Polygons(), maze.portals);
    std::uniform_int_distribution<int> pick(0, maze.Polygons() - 1);
    // Cells reach 5 m either way from their centre, so offsets of up to 4 keep the point inside
    // its polygon.
    std::uniform_real_distribution<float> offset(-4, 4);
    int connected = 0;
    // One graph answers every query in turn, as the game's does.
    for (int query = 0; query < 120; ++query) {
      const int from = pick(rng), to = pick(rng);
      const Vector3 start = maze.centre[static_cast<size_t>(from)] + Vector3{offset(rng), 0, offset(rng)};
      const Vector3 end = maze.centre[static_cast<size_t>(to)] + Vector3{offset(rng), 0, offset(rng)};
      std::vector<int> corridor;
      const bool found = graph.FindCorridor(from, start, to, end, corridor);
      const float shortest = maze.ShortestLength(from, start, to, end);
      ASSERT_EQ(found, std::isfinite(shortest)) << "maze " << mazeIndex << " query " << query;
      if (!found) {
        EXPECT_TRUE(corridor.empty());
        // A failed search between known polygons must agree with the component numbers: no route
        // means different components.
        EXPECT_NE(graph.Component(from), graph.Component(to));
        continue;
      }
      ++connected;
      ASSERT_FALSE(corridor.empty());
      EXPECT_EQ(corridor.front(), from);
      EXPECT_EQ(corridor.back(), to);
      // The small tolerance absorbs float rounding from adding up the legs in a different order.
      EXPECT_NEAR(maze.Length(corridor, start, end), shortest, 0.01f) << "maze " << mazeIndex << " query " << query;
    }
    // Keeps the test from passing on failed searches alone: more than 20 of the 120 queries must
    // find a route.
    EXPECT_GT(connected, 20) << "the maze is too broken up to test routes";
  }
}

TEST(RouteGraph, SamePolygonOtherIslandAndUnknownPolygons) {
  const Maze maze({"..#..", "..#.."});
  RouteGraph graph(maze.Polygons(), maze.portals);
  // These are polygons 0, 5 and 3 of 8. From 0 to 5 the corridor passes either 1 or 4, so it has
  // three polygons whichever way is taken.
  const int west = maze.At(0, 0), westToo = maze.At(1, 1), east = maze.At(4, 0);
  struct Case {
    const char* what;
    int from, to;
    bool found;
    size_t corridorLength;
  };
  for (const Case& c : {Case{"start and end in one polygon", west, west, true, 1},
                        Case{"across one island", west, westToo, true, 3},
                        Case{"onto another island", west, east, false, 0},
                        Case{"start polygon unknown", -1, west, false, 0},
                        Case{"end polygon unknown", west, maze.Polygons(), false, 0}}) {
    // Cases without a route expect length 0, so the old entry must be cleared even when a polygon
    // number is refused.
    std::vector<int> corridor{99};  // stale content from an earlier query
    EXPECT_EQ(graph.FindCorridor(c.from, {}, c.to, {}, corridor), c.found) << c.what;
    EXPECT_EQ(corridor.size(), c.corridorLength) << c.what;
  }
}

}  // namespace
}  // namespace cc
