// The navigation mesh read back from its cache file answers exactly as the built one, and a file
// that is cut short, damaged, forged or made from another city is refused with a reason.
#include "platform/navigation/navmesh_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/road_plane.h"

namespace cc {
namespace {

using test::AddPlane;

// A 90 m square of road with two buildings on it and a separate island, in 16-cell tiles so
// that routes cross tile seams.
NavMeshGeometry Town() {
  NavMeshGeometry g;
  AddPlane(g, {0, 0, 0}, 90, 90);
  g.AddBox({-15, 5, 10}, {20, 10, 30});
  g.AddBox({20, 5, -15}, {15, 10, 25});
  AddPlane(g, {80, 0, 0}, 20, 20);
  return g;
}

NavMeshBuildSettings SmallTiles() {
  NavMeshBuildSettings s;
  s.tileSize = 16;
  return s;
}

struct Trip {
  Vector3 from, to;
};

TEST(NavMeshCache, ReadBackMeshGivesTheSameRoutesAsTheBuiltOne) {
  const NavMeshGeometry town = Town();
  const NavMeshBuildSettings settings = SmallTiles();
  NavMeshBuildResult built = NavMesh::Build(town, settings);
  ASSERT_TRUE(built.Ok()) << built.error;
  const std::uint64_t key = NavMeshCacheKey(town, settings);
  NavMeshBuildResult read = DecodeNavMeshCache(EncodeNavMeshCache(*built.mesh, key), key);
  ASSERT_TRUE(read.Ok()) << read.error;
  EXPECT_EQ(read.mesh->TileCount(), built.mesh->TileCount());
  EXPECT_GT(read.mesh->TileCount(), 4);
  EXPECT_EQ(read.mesh->PolygonCount(), built.mesh->PolygonCount());

  const Trip trips[] = {
      {{-40, 0, -40}, {40, 0, 40}},   // diagonally past both buildings
      {{-40, 0, 10}, {10, 0, 10}},    // round the first building
      {{20, 0, -40}, {20, 0, 20}},    // round the second
      {{0, 0, 0}, {80, 0, 0}},        // to the island: partial
      {{-42, 0, 42}, {-42, 0, -42}},  // along an edge
  };
  for (const Trip& trip : trips) {
    NavMeshPath expected, actual;
    const bool expectedOk = built.mesh->CalculatePath(trip.from, trip.to, expected);
    EXPECT_EQ(read.mesh->CalculatePath(trip.from, trip.to, actual), expectedOk);
    EXPECT_EQ(actual.status, expected.status);
    ASSERT_EQ(actual.corners.size(), expected.corners.size());
    for (std::size_t i = 0; i < expected.corners.size(); ++i)
      EXPECT_EQ(Vector3::Distance(actual.corners[i], expected.corners[i]), 0.0f) << "corner " << i;
  }
}

TEST(NavMeshCache, KeyFollowsTheGeometryAndTheSettings) {
  const NavMeshGeometry town = Town();
  const std::uint64_t key = NavMeshCacheKey(town, {});
  EXPECT_EQ(NavMeshCacheKey(Town(), {}), key);
  NavMeshGeometry moved = town;
  moved.vertices.back().x += 0.01f;
  EXPECT_NE(NavMeshCacheKey(moved, {}), key);
  NavMeshGeometry more = town;
  AddPlane(more, {0, 0, 80}, 10, 10);
  EXPECT_NE(NavMeshCacheKey(more, {}), key);
  NavMeshBuildSettings radius;
  radius.agentRadius = 1.5f;
  EXPECT_NE(NavMeshCacheKey(town, radius), key);
}

// Byte offsets of the file: header 32 bytes, mesh parameters 28, the tile count, then each
// tile's size and data.
constexpr std::size_t kTileCount = 32 + 28;
constexpr std::size_t kFirstTileData = kTileCount + 4 + 4;

TEST(NavMeshCache, DamagedOrForeignFilesAreRefusedWithAReason) {
  const NavMeshGeometry town = Town();
  NavMeshBuildResult built = NavMesh::Build(town, SmallTiles());
  ASSERT_TRUE(built.Ok()) << built.error;
  const std::uint64_t key = NavMeshCacheKey(town, SmallTiles());
  const std::string good = EncodeNavMeshCache(*built.mesh, key);
  ASSERT_GT(good.size(), kFirstTileData + 200);

  auto edited = [&](std::size_t at, char value, bool reseal) {
    std::string bytes = good;
    bytes[at] = value;
    if (reseal) NavMeshCacheReseal(bytes);
    return bytes;
  };
  // A tile's counts raised or its first polygon's first corner pointed far away: each with the checksum made right again, as a
  // forged file would have.
  auto forgedInt = [&](std::size_t at, int value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &value, sizeof(value));
    NavMeshCacheReseal(bytes);
    return bytes;
  };
  const std::size_t polyStart = kFirstTileData + 100;  // dtMeshHeader is 100 bytes; vertices follow
  int firstTileVerts = 0;
  std::memcpy(&firstTileVerts, good.data() + kFirstTileData + 7 * 4, sizeof(int));
  const std::size_t firstPoly = polyStart + static_cast<std::size_t>(firstTileVerts) * 12;

  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t key;
    const char* reason;
  } cases[] = {
      {"empty", "", key, "cut short"},
      {"header only", good.substr(0, 32), key, "damaged"},
      {"cut inside a tile", good.substr(0, good.size() / 2), key, "damaged"},
      {"cut inside a tile, resealed",
       [&] { std::string b = good.substr(0, good.size() / 2); NavMeshCacheReseal(b); return b; }(), key,
       "cut short"},
      {"trailing bytes", [&] { std::string b = good + "xx"; NavMeshCacheReseal(b); return b; }(), key, "trailing"},
      {"wrong name", edited(0, 'X', false), key, "not a navigation mesh"},
      {"newer format", edited(8, 9, false), key, "another version"},
      {"another city", good, key + 1, "another city"},
      {"flipped tile byte", edited(kFirstTileData + 150, static_cast<char>(good[kFirstTileData + 150] ^ 0x40), false),
       key, "damaged"},
      {"tile magic", edited(kFirstTileData, 'Z', true), key, "wrong name or version"},
      {"more vertices than stored", forgedInt(kFirstTileData + 7 * 4, firstTileVerts + 100), key, "size does not match"},
      {"more polygons than stored", forgedInt(kFirstTileData + 6 * 4, 5000), key, "off-mesh links"},
      {"corner outside the tile",
       [&] {
         std::string b = good;
         const unsigned short far = 0xfff0;
         std::memcpy(b.data() + firstPoly + 4, &far, sizeof(far));  // dtPoly: firstLink, then verts
         NavMeshCacheReseal(b);
         return b;
       }(),
       key, "corner lies outside"},
      {"no tiles", forgedInt(kTileCount, 0), key, "impossible"},
  };
  for (const Case& c : cases) {
    NavMeshBuildResult read = DecodeNavMeshCache(c.bytes, c.key);
    EXPECT_FALSE(read.Ok()) << c.name;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
  }
  EXPECT_TRUE(DecodeNavMeshCache(good, key).Ok()) << "the untouched file still reads";
}

}  // namespace
}  // namespace cc
