/*
 * Builds navigation meshes straight from small hand-laid road geometry, with no engine or scene
 * running, and checks the routes, the nearest-point lookups and the refusals to build. The usual
 * path is that planes and boxes go into a NavMeshGeometry, BuildOrFail turns it into a mesh, and
 * the mesh is then queried at known points. The walkable area is narrower than the laid road
 * because its edges are eroded, so expected end points are given as ranges inside the edge. Each
 * case makes its own geometry and mesh, so no case depends on another having run.
 */
#include "platform/navigation/navmesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "support/road_plane.h"

namespace cc {
namespace {

using test::AddPlane;

// The road is centred on the origin, so its edges lie at x and z = -20 and 20. Cases below rely on
// that 20, for example when they place a point beyond the edge.
NavMeshGeometry OpenPlane() {
  NavMeshGeometry g;
  AddPlane(g, {0, 0, 0}, 40, 40);
  return g;
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failed build the caller may therefore get a null pointer and
// has to check the mesh before querying it.
std::shared_ptr<NavMesh> BuildOrFail(const NavMeshGeometry& g, const NavMeshBuildSettings& s = {}) {
  NavMeshBuildResult built = NavMesh::Build(g, s);
  EXPECT_TRUE(built.Ok()) << built.error;
  EXPECT_TRUE(built.error.empty());
  return built.mesh;
}

// True when segment a-b (seen from above) passes through the open square [min, max] in x and z.
bool SegmentCrossesSquare(Vector3 a, Vector3 b, float min, float max) {
  // Clips the segment to the square one axis at a time; t0..t1 is the part of it, as fractions
  // from a to b, still inside. From (-22, 3) to (22, -3) with the square -10..10, x leaves 12/44 =
  // 0.27 to 32/44 = 0.73 and z narrows nothing, so it crosses.
  float t0 = 0, t1 = 1;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p[2] = {a.x, a.z};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment parallel to this axis's sides would divide by almost zero. It is either outside
    // the band for its whole length or not limited by this axis; lying exactly on the border
    // counts as outside, so a route may run along the block's edge.
    if (std::fabs(d[axis]) < 1e-6f) {
      if (p[axis] <= min || p[axis] >= max) return false;
      continue;
    }
    float enter = (min - p[axis]) / d[axis], leave = (max - p[axis]) / d[axis];
    // Going in the negative direction meets max before min, so the two fractions come out in
    // reverse order.
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    // Equality counts as a miss too: touching the square at a single point, such as a corner, is
    // not crossing it.
    if (t0 >= t1) return false;
  }
  return true;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A 20 x 20 m block in the middle of a 60 x 60 m square of road, either cut out of the
// road (a ring road) or standing on it (a building); built as one tile and as 16-cell tiles
// so that the route has to cross tile seams.
struct ObstacleCase {
  const char* name;
  bool box;
  int tileSize;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failure messages in
// place of the struct's raw bytes, so it has to stay in the same namespace as ObstacleCase.
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class NavMeshObstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(NavMeshObstacle, RouteGoesAroundTheBlockFromStartToEnd) {
  const ObstacleCase& c = GetParam();
  NavMeshGeometry g;
  if (c.box) {
    AddPlane(g, {0, 0, 0}, 60, 60);
    g.AddBox({0, 1.5f, 0}, {20, 3, 20});
  } else {
    // The four planes meet at z = -10 and 10 without overlapping, so the route also depends on
    // neighbouring pieces being joined where they only touch.
    AddPlane(g, {0, 0, -20}, 60, 20);  // south
    AddPlane(g, {0, 0, 20}, 60, 20);   // north
    AddPlane(g, {-20, 0, 0}, 20, 20);  // west
    AddPlane(g, {20, 0, 0}, 20, 20);   // east
  }
  NavMeshBuildSettings settings;
  settings.tileSize = c.tileSize;
  auto mesh = BuildOrFail(g, settings);
  ASSERT_TRUE(mesh);
  if (c.tileSize > 0) {
    EXPECT_GT(mesh->TileCount(), 1);
  }

  // The straight line between these points runs through the block, so a valid route needs at least
  // one corner between its ends, hence three or more. The unequal z values keep the ends from
  // mirroring each other across the block.
  const Vector3 from{-22, 0, 3}, to{22, 0, -3};
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath(from, to, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  ExpectNear(path.corners.front(), from, 0.3f, "first corner is the start");
  ExpectNear(path.corners.back(), to, 0.3f, "last corner is the end");
  for (size_t i = 0; i + 1 < path.corners.size(); ++i)
    EXPECT_FALSE(SegmentCrossesSquare(path.corners[i], path.corners[i + 1], -10, 10))
        << "segment " << i << " cuts through the block";
  // Around the block, not a detour round the outside of the square.
  float length = 0;
  // Tight round two corners of the block the way is about 13.9 + 20 + 17.7 = 51.6 m, so 60 leaves
  // room for the margin kept from the block but not for a trip round the outer edge.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i], path.corners[i + 1]);
  EXPECT_LT(length, 60.0f);
}

// The last argument names each instance after its case, so the names must be unique and hold only
// characters gtest accepts in test names: letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Blocks, NavMeshObstacle,
                         ::testing::Values(ObstacleCase{"RingRoadOneTile", false, 0},
                                           ObstacleCase{"RingRoadTiled", false, 16},
                                           ObstacleCase{"BuildingOneTile", true, 0},
                                           ObstacleCase{"BuildingTiled", true, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, StraightRouteOnOpenRoadHasTwoCorners) {
  auto mesh = BuildOrFail(OpenPlane());
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({-15, 0, -12}, {14, 0, 10}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_EQ(path.corners.size(), 2u);
  ExpectNear(path.corners[0], {-15, 0, -12}, 0.3f, "start");
  ExpectNear(path.corners[1], {14, 0, 10}, 0.3f, "end");
}

TEST(NavMesh, EndsAboveOrBesideTheRoadAreSnappedOntoIt) {
  auto mesh = BuildOrFail(OpenPlane());
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  // The car's pivot sits a metre above the road; the target lies just past the road's edge.
  ASSERT_TRUE(mesh->CalculatePath({-10, 1.0f, 0}, {23, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  ASSERT_EQ(path.corners.size(), 2u);
  ExpectNear(path.corners.front(), {-10, 0, 0}, 0.3f, "start dropped onto the road");
  EXPECT_NEAR(path.corners.back().y, 0, 0.3f);
  // The target is 3 m past the edge at x = 20. The snapped end must be strictly inside that edge,
  // because of the erosion, yet within 3 m of it.
  EXPECT_LT(path.corners.back().x, 20.0f) << "end pulled onto the mesh";
  EXPECT_GT(path.corners.back().x, 17.0f);
}

TEST(NavMesh, EndFartherThanTheSnapExtentFailsAndClearsThePath) {
  auto mesh = BuildOrFail(OpenPlane());
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  // Stale contents from an imagined earlier query, so that a failure which merely left the path
  // alone would show.
  path.corners = {{1, 2, 3}};
  path.status = NavMeshPathStatus::Complete;
  // The extra 2 m puts the point out of reach whatever the snap constant is, and the vertical case
  // below does the same with its own constant.
  const float beyondEdge = 20 + NavMesh::kPathSnapHorizontal + 2;
  struct Case { Vector3 from, to; const char* what; };
  for (const Case& c : {Case{{0, 0, 0}, {beyondEdge, 0, 0}, "end beside the road"},
                        Case{{0, 0, 0}, {0, NavMesh::kPathSnapVertical + 2, 0}, "end high above the road"},
                        Case{{0, 0, -beyondEdge}, {0, 0, 0}, "start beside the road"},
                        Case{{0, 0, 0}, {NAN, 0, 0}, "end not a number"}}) {
    EXPECT_FALSE(mesh->CalculatePath(c.from, c.to, path)) << c.what;
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid) << c.what;
    EXPECT_TRUE(path.corners.empty()) << c.what;
  }
}

// A partial route still makes CalculatePath return true; only the status tells it from a complete
// one, so callers that need to arrive must look at the status.
TEST(NavMesh, RouteToAnotherIslandIsPartialAndStopsAtTheNearestReachablePoint) {
  NavMeshGeometry g;
  AddPlane(g, {-20, 0, 0}, 20, 20);  // x from -30 to -10
  AddPlane(g, {20, 0, 0}, 20, 20);   // x from 10 to 30, no road between
  auto mesh = BuildOrFail(g);
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({-25, 0, 0}, {25, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  ASSERT_GE(path.corners.size(), 2u);
  ExpectNear(path.corners.front(), {-25, 0, 0}, 0.3f, "start");
  const Vector3 end = path.corners.back();
  EXPECT_LT(end.x, -10.0f) << "stays on the start island";
  EXPECT_GT(end.x, -13.0f) << "goes to its edge nearest the destination";
  EXPECT_NEAR(end.z, 0, 0.5f);
}

// The start island cut into many polygons (small tiles) and an L shape whose arm reaches
// towards the destination: the route must leave the start polygon and end on the arm's tip.
TEST(NavMesh, PartialRouteOnATiledIslandEndsAtItsPointNearestTheDestination) {
  // The destination is at z = -6, level with the middle of the arm, so the nearest reachable point
  // is at the arm's tip, just short of x = 0. A search that stopped at the main square's edge
  // would end near x = -10 and fail the -3 bound.
  NavMeshGeometry g;
  AddPlane(g, {-20, 0, 0}, 20, 20);   // x -30..-10, z -10..10
  AddPlane(g, {-5, 0, -6}, 10, 8);    // arm: x -10..0, z -10..-2
  AddPlane(g, {30, 0, -4}, 10, 16);   // the destination's island
  for (int tileSize : {0, 16}) {
    SCOPED_TRACE(tileSize == 0 ? "one tile" : "16-cell tiles");
    NavMeshBuildSettings settings;
    settings.tileSize = tileSize;
    auto mesh = BuildOrFail(g, settings);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    for (int again = 0; again < 2; ++again) {  // asked twice: no search state leaks into the next query
      ASSERT_TRUE(mesh->CalculatePath({-25, 0, 5}, {30, 0, -6}, path));
      EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
      ASSERT_GE(path.corners.size(), 2u);
      ExpectNear(path.corners.front(), {-25, 0, 5}, 0.3f, "start");
      const Vector3 end = path.corners.back();
      EXPECT_GT(end.x, -3.0f) << "reaches the arm's tip";
      EXPECT_LT(end.x, 0.0f) << "stays on the start island";
      EXPECT_NEAR(end.z, -6, 1.5f);
    }
  }
}

TEST(NavMesh, SamplePositionFindsTheRoadWithinTheDistanceOnly) {
  auto mesh = BuildOrFail(OpenPlane());
  ASSERT_TRUE(mesh);
  Vector3 hit{7, 7, 7};
  ASSERT_TRUE(mesh->SamplePosition({3, 2, 4}, 3, hit));
  ExpectNear(hit, {3, 0, 4}, 0.3f, "straight below");
  // Set back to a value that no lookup here could give, so the single check after the three misses
  // shows that none of them wrote to it. The last miss asks with distance 0 on the road itself.
  hit = {7, 7, 7};
  EXPECT_FALSE(mesh->SamplePosition({3, 5, 4}, 3, hit));
  EXPECT_FALSE(mesh->SamplePosition({30, 0, 0}, 5, hit)) << "the eroded edge is more than 5 m away";
  EXPECT_FALSE(mesh->SamplePosition({3, 0, 4}, 0, hit));
  EXPECT_EQ(hit, (Vector3{7, 7, 7})) << "hit untouched on a miss";
}

TEST(NavMesh, PlacedAndMirroredPiecesStayWalkable) {
  NavMeshGeometry piece;
  // Corners listed anticlockwise from above: AddQuad still makes the face point up.
  piece.AddQuad({-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10});
  NavMeshGeometry city;
  city.Append(piece, {100, 5, 0}, Quaternion::Euler(0, 30, 0));
  // A negative scale on one axis reverses the winding of the triangles. Append has to make up for
  // that, or the piece would face down and not count as walkable.
  city.Append(piece, {140, 5, 0}, Quaternion::Identity(), {-1, 1, 1});  // mirrored
  auto mesh = BuildOrFail(city);
  ASSERT_TRUE(mesh);
  Vector3 hit;
  EXPECT_TRUE(mesh->SamplePosition({100, 5.5f, 0}, 1, hit));
  EXPECT_TRUE(mesh->SamplePosition({140, 5.5f, 0}, 1, hit));
  EXPECT_FALSE(mesh->SamplePosition({0, 0.5f, 0}, 1, hit)) << "the source piece itself is not in the city";
}

TEST(NavMesh, MeshHelpersDropBrokenTrianglesAndKeepTheGoodOnes) {
  NavMeshGeometry g;
  const std::vector<Vector3> verts = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
  // Read in threes: 0 1 2 and 0 2 3 are good, 0 2 9 points past the four vertices, 1 -1 2 has a
  // negative index, and the leftover 0 1 is an incomplete triangle that counts as one dropped.
  // That makes two kept and three dropped.
  g.AddMesh(verts, {0, 1, 2, 0, 2, 3, 0, 2, 9, 1, -1, 2, 0, 1});
  EXPECT_EQ(g.TriangleCount(), 2);
  EXPECT_EQ(g.droppedTriangles, 3);
  NavMeshGeometry copy;
  copy.Append(g);
  // Appending a geometry to itself must double it, from 2 to 4 triangles and from 3 to 6 dropped,
  // even though the source grows while it is being read.
  copy.Append(copy);
  EXPECT_EQ(copy.TriangleCount(), 4);
  EXPECT_EQ(copy.droppedTriangles, 6);
  EXPECT_TRUE(BuildOrFail(g));
}

TEST(NavMesh, BuildRefusesUnusableInputWithAReason) {
  NavMeshGeometry wall;  // a vertical face only
  wall.AddMesh({{0, 0, 0}, {0, 5, 0}, {10, 5, 0}}, {0, 1, 2});
  NavMeshGeometry downward;  // a road wound to face the ground
  downward.AddMesh({{-10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 1, 2});
  // Pushed straight into the index list, past the filtering that AddMesh does, so Build has to
  // check the indices itself.
  NavMeshGeometry badIndex = OpenPlane();
  badIndex.triangles.push_back(0);
  badIndex.triangles.push_back(1);
  badIndex.triangles.push_back(99);
  NavMeshGeometry notFinite = OpenPlane();
  notFinite.vertices[0].x = INFINITY;
  NavMeshGeometry sliver;  // walkable, but narrower than the car
  AddPlane(sliver, {0, 0, 0}, 1.0f, 40);
  NavMeshBuildSettings badCell;
  badCell.cellSize = 0;
  NavMeshBuildSettings badTile;
  badTile.tileSize = 4;

  struct Case { const char* name; NavMeshGeometry geometry; NavMeshBuildSettings settings; const char* reason; };
  // Each row has one thing wrong with it, and the settings rows use a good plane so that only the
  // setting can be refused. "No walkable surface" is the answer when no face points up; "no
  // walkable area" when faces do, but nothing wide enough remains.
  const Case cases[] = {
      {"empty", NavMeshGeometry{}, {}, "no geometry"},
      {"wall", wall, {}, "no walkable surface"},
      {"facing down", downward, {}, "no walkable surface"},
      {"bad index", badIndex, {}, "out of range"},
      {"infinite vertex", notFinite, {}, "not a finite"},
      {"too narrow", sliver, {}, "no walkable area"},
      {"zero cell", OpenPlane(), badCell, "cell size"},
      {"tiny tile", OpenPlane(), badTile, "tile size"},
  };
  for (const Case& c : cases) {
    NavMeshBuildResult built = NavMesh::Build(c.geometry, c.settings);
    EXPECT_FALSE(built.Ok()) << c.name;
    EXPECT_NE(built.error.find("Navigation mesh build: "), std::string::npos) << c.name << ": " << built.error;
    EXPECT_NE(built.error.find(c.reason), std::string::npos) << c.name << ": " << built.error;
  }
}

}  // namespace
}  // namespace cc
