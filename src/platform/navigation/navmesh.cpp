// Navigation mesh on Recast (voxelising the roads into polygons, tile by tile) and
// Detour (the tiled polygon mesh, snapping points onto it and straightening a corridor).

#include "platform/navigation/navmesh.h"
#include "platform/navigation/navmesh_routes.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cc {
namespace {

// Detour's own A* is not used (NavMeshRoutes searches instead): its node pool stays small.
constexpr int kMaxQueryNodes = 256;
// The default Detour filter accepts a polygon only if it shares a flag bit with the include mask,
// so a polygon left at flags 0 could not be found by any snap query.
constexpr unsigned short kWalkFlag = 1;      // every polygon carries it; the filter passes all areas
constexpr unsigned char kGroundArea = 0;
// Detour's 32-bit polygon references keep at least 10 bits for the salt.
constexpr int kTileAndPolyBits = 22;

// Recast reports build problems through its context; keep the last error for the caller.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  // The text is copied by its given length, and a negative length becomes an empty message. A
  // later error replaces an earlier one, so BuildTile reads lastError right after the step that
  // failed.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
  }
};

// Recast objects come from Recast's own allocator, so each kind is released by its matching rcFree
// call rather than by delete. With these deleters, every early return in BuildTile frees the
// intermediate stages.
struct HeightfieldDeleter { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactDeleter { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContourDeleter { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshDeleter { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailDeleter { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Smallest number of bits that can number count items: 1 gives 0, 5 gives 3 and 8 also gives 3.
// Build uses it to split a polygon reference between tile index and polygon index.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Returns the first problem found, or an empty string when the settings can be used. It runs
// before the sizes are divided by the cell dimensions in Build, where a zero cell would give
// infinite values that cannot be converted to int.
std::string CheckSettings(const NavMeshBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!positive(s.cellSize) || !positive(s.cellHeight)) return "cell size and cell height must be positive";
  if (!positive(s.agentHeight)) return "agent height must be positive";
  if (!nonNegative(s.agentRadius) || !nonNegative(s.agentClimb)) return "agent radius and climb must not be negative";
  // The range test is negated as a whole so that NaN, for which both comparisons are false, is
  // rejected too.
  if (!(s.agentMaxSlope > 0 && s.agentMaxSlope < 90)) return "agent slope must lie between 0 and 90 degrees";
  if (s.tileSize < 0 || (s.tileSize > 0 && s.tileSize < 16)) return "tile size must be 0 (one tile) or at least 16 cells";
  if (!nonNegative(s.regionMinSize) || !nonNegative(s.regionMergeSize) || !positive(s.maxEdgeLength) ||
      !positive(s.maxSimplificationError) || !nonNegative(s.detailSampleDistance) ||
      !nonNegative(s.detailSampleMaxError))
    return "region, edge and detail settings must be finite and not negative";
  return {};
}

// The walkable triangles of the map, ready for Recast.
struct PreparedGeometry {
  std::vector<float> verts;          // x, y, z per vertex
  std::vector<int> tris;             // as given
  std::vector<unsigned char> areas;  // RC_WALKABLE_AREA or RC_NULL_AREA per triangle
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
};

// Validates and flattens the input, marks the walkable triangles and measures the bounds. Returns
// an empty string on success; after an error, out may be partly filled and is not to be used.
std::string Prepare(BuildContext& ctx, const NavMeshGeometry& g, const NavMeshBuildSettings& s,
                    PreparedGeometry& out) {
  if (g.triangles.empty()) return "no geometry to build on (no walkable objects in the scene?)";
  if (g.triangles.size() % 3 != 0) return "triangle list length is not a multiple of 3";
  const int vertexCount = static_cast<int>(g.vertices.size());
  // Indices are checked before they are used, because Recast and the bounds loop below read the
  // vertex array with them unchecked.
  for (int index : g.triangles)
    if (index < 0 || index >= vertexCount) return "triangle index " + std::to_string(index) + " is out of range";
  out.verts.resize(g.vertices.size() * 3);
  for (size_t i = 0; i < g.vertices.size(); ++i) {
    const Vector3 v = g.vertices[i];
    if (!Finite(v)) return "vertex " + std::to_string(i) + " is not a finite position";
    out.verts[i * 3] = v.x;
    out.verts[i * 3 + 1] = v.y;
    out.verts[i * 3 + 2] = v.z;
  }
  out.tris = g.triangles;
  const int triCount = static_cast<int>(out.tris.size() / 3);
  // Recast only raises the mark of triangles that are flat enough and leaves the rest alone, so
  // they must start as RC_NULL_AREA. Steep triangles stay in the list: they are still rasterised
  // and can block the space around them.
  out.areas.assign(static_cast<size_t>(triCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, out.verts.data(), vertexCount, out.tris.data(), triCount,
                          out.areas.data());
  if (std::none_of(out.areas.begin(), out.areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; }))
    return "no walkable surface: every triangle faces down or is steeper than the agent's slope";
  // Bounds of the triangles actually used, not of stray vertices.
  bool first = true;
  // The first vertex seeds all three axes, which is why the flag is cleared only after the inner
  // loop. Starting from the zero defaults instead would stretch the bounds to the world origin on
  // a map far from it.
  for (int index : out.tris) {
    const float* v = &out.verts[static_cast<size_t>(index) * 3];
    for (int k = 0; k < 3; ++k) {
      out.bmin[k] = first ? v[k] : std::min(out.bmin[k], v[k]);
      out.bmax[k] = first ? v[k] : std::max(out.bmax[k], v[k]);
    }
    first = false;
  }
  // Without it a flat map would have no vertical extent: a floor at y = 5 with an agent 2 high
  // gets the range 5 to 7.
  out.bmax[1] += s.agentHeight;  // room above the highest surface
  return {};
}

// The buffer is allocated by Detour and belongs to whoever holds this struct until addTile
// succeeds; there is no destructor to free it.
struct TileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
};

// Voxelises the triangles touching one tile (with a border so that neighbouring tiles
// meet cleanly) and turns the result into Detour tile data. No data means an empty tile.
std::string BuildTile(BuildContext& ctx, const rcConfig& base, const PreparedGeometry& geo,
                      const std::vector<int>& tileTris, int tx, int ty, float tileWorld, int maxPolys,
                      TileData& out) {
  // Cleared first, so each early return of an empty string below reads as an empty tile and not as
  // leftovers.
  out = {};
  rcConfig cfg = base;
  // Only x and z are narrowed to the tile; the vertical range stays that of the whole map. With 64
  // cells of 0.25, a border of 5 cells and a map starting at 0, tile 1 spans 16 to 32 and grows to
  // 14.75 to 33.25. That is 74 cells, matching the width set in Build.
  cfg.bmin[0] = base.bmin[0] + tx * tileWorld;
  cfg.bmin[2] = base.bmin[2] + ty * tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld;
  cfg.bmax[2] = cfg.bmin[2] + tileWorld;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= border;
  cfg.bmin[2] -= border;
  cfg.bmax[0] += border;
  cfg.bmax[2] += border;

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return "out of memory for the voxel grid";
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(tileTris.size() * 3);
  areas.reserve(tileTris.size());
  // Indices still point into the full vertex array, so no vertices are copied. Areas are pushed in
  // the same order as the triangles because Recast pairs them by position.
  for (int t : tileTris) {
    tris.insert(tris.end(), geo.tris.begin() + t * 3, geo.tris.begin() + t * 3 + 3);
    areas.push_back(geo.areas[static_cast<size_t>(t)]);
  }
  if (!rcRasterizeTriangles(&ctx, geo.verts.data(), static_cast<int>(geo.verts.size() / 3), tris.data(),
                            areas.data(), static_cast<int>(areas.size()), *solid, cfg.walkableClimb))
    return "rasterising failed: " + ctx.lastError;
  // This filter goes first because it can make spans walkable (low kerbs within climbing height),
  // while the next two only take walkability away. Run later, it could bring back spans they had
  // rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return "compacting the voxel grid failed: " + ctx.lastError;
  // The compact form holds all that the later steps need, so the voxel grid is freed early to
  // lower the peak memory of a tile.
  solid.reset();
  if (chf->spanCount == 0) return {};
  // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
  // its body clear of walls and edges. It has to come before the regions, which are cut from what
  // is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "eroding by the agent radius failed: " + ctx.lastError;
  // The region partition grows its regions from this distance field, so it cannot run without it.
  if (!rcBuildDistanceField(&ctx, *chf)) return "distance field failed: " + ctx.lastError;
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return "region partition failed: " + ctx.lastError;

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return "contours failed: " + ctx.lastError;
  if (contours->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
    return "polygon mesh failed: " + ctx.lastError;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  // Samples heights from the compact heightfield, which therefore has to stay alive until this
  // step is done.
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return "height detail failed: " + ctx.lastError;
  if (polys->npolys == 0) return {};
  // The polygon index must fit the bits left over by the tile index; smaller tiles hold fewer
  // polygons each.
  if (polys->npolys > maxPolys)
    return "a tile has " + std::to_string(polys->npolys) + " polygons, more than " + std::to_string(maxPolys) +
           "; use a smaller tile size";
  // Vertex indices are 16 bits wide and 0xffff marks an unused polygon corner, so it cannot serve
  // as an index.
  if (polys->nverts >= 0xffff) return "a tile has too many vertices; use a smaller tile size";
  // Recast leaves the flags at zero, which the query filter would reject, and carries its own
  // walkable area value. Both are replaced before packing.
  for (int i = 0; i < polys->npolys; ++i) {
    polys->areas[i] = kGroundArea;
    polys->flags[i] = kWalkFlag;
  }

  dtNavMeshCreateParams params;
  // Zeroing leaves the fields not set below, such as the off-mesh connections, empty.
  std::memset(&params, 0, sizeof(params));
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Converted back from whole cells, so Detour gets the rounded sizes the voxels were built with:
  // a height of 2 with cells of 0.3 is 7 cells, stored as 2.1.
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  // The polygon mesh's bounds no longer include the border, so neighbouring tiles meet edge to
  // edge and Detour can link them.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return "packing a tile failed";
  out.polygons = polys->npolys;
  return {};
}

}  // namespace

// Owns the Detour mesh and query through raw pointers. CalculatePath writes into the buffers here
// although it is const, so path queries on one mesh must not overlap.
struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;  // includes every flag and area: "all area types"
  std::unique_ptr<NavMeshRoutes> routes;  // the polygon graph path queries search
  // Buffers reused by every path query.
  std::vector<dtPolyRef> corridor;
  // Three floats per corner. A corridor of n polygons has n - 1 shared edges, so one corner at
  // each plus the start and the end fit.
  std::vector<float> straight = std::vector<float>((kMaxPathPolygons + 2) * 3);

  // Both calls accept null, which covers a build that failed halfway. Members are destroyed after
  // this body, so the destructor of routes runs when the mesh and query are already gone and must
  // not use them.
  ~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

// Checks the input, sizes the tile grid, builds each tile that has triangles and then readies the
// queries. On any failure the result holds no mesh and a message; the half-built mesh is freed
// along with impl.
NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                  const std::atomic<bool>* cancel) {
  auto fail = [](const std::string& why) { return NavMeshBuildResult{nullptr, "Navigation mesh build: " + why}; };
  if (std::string why = CheckSettings(settings); !why.empty()) return fail(why);
  BuildContext ctx;
  PreparedGeometry geo;
  if (std::string why = Prepare(ctx, geometry, settings, geo); !why.empty()) return fail(why);

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = settings.cellSize;
  cfg.ch = settings.cellHeight;
  cfg.walkableSlopeAngle = settings.agentMaxSlope;
  // Height and radius round up and climb rounds down, so rounding does not let the agent through
  // where it would not fit. A radius of 0.5 with cells of 0.3 becomes 2 cells; a climb of 0.5 with
  // a cell height of 0.2 becomes 2 cells, not 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = settings.maxSimplificationError;
  // The settings give the side of a square in cells, while Recast wants its area: 8 becomes 64.
  cfg.minRegionArea = static_cast<int>(settings.regionMinSize * settings.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(settings.regionMergeSize * settings.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Zero turns height sampling off in Recast; spacings under 0.9 of a cell are treated that way.
  cfg.detailSampleDist = settings.detailSampleDistance < 0.9f ? 0 : cfg.cs * settings.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;
  rcVcopy(cfg.bmin, geo.bmin);
  rcVcopy(cfg.bmax, geo.bmax);

  int gridW = 0, gridH = 0;
  rcCalcGridSize(geo.bmin, geo.bmax, cfg.cs, &gridW, &gridH);
  gridW = std::max(gridW, 1);  // a map thinner than a cell still gets one column
  gridH = std::max(gridH, 1);
  // With tile size 0, one square tile covers the longer side of the map.
  const int tileCells = settings.tileSize > 0 ? settings.tileSize : std::max(gridW, gridH);
  // Division rounding up: 100 cells in tiles of 48 give (100 + 47) / 48 = 3 tiles, the last one
  // partly beyond the map.
  const int tilesX = (gridW + tileCells - 1) / tileCells;
  const int tilesZ = (gridH + tileCells - 1) / tileCells;
  // Tiles and polygons share 22 bits. 300 tiles need 9 bits, leaving 13, so 8192 polygons per
  // tile; at the limit of 16 tile bits only 64 are left.
  const int tileBits = BitsFor(tilesX * tilesZ);
  if (tileBits > 16)
    return fail("the map needs " + std::to_string(tilesX * tilesZ) + " tiles; use a larger tile size");
  const int maxPolys = 1 << (kTileAndPolyBits - tileBits);
  cfg.tileSize = tileCells;
  // Erosion also eats inward from the edge of the grid. The border is wider than the radius, so
  // this is used up outside the tile proper and leaves no gap along the seams.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = tileCells + cfg.borderSize * 2;
  cfg.height = tileCells + cfg.borderSize * 2;
  const float tileWorld = static_cast<float>(tileCells) * cfg.cs;

  auto impl = std::make_unique<Impl>();
  impl->mesh = dtAllocNavMesh();
  impl->query = dtAllocNavMeshQuery();
  if (!impl->mesh || !impl->query) return fail("out of memory");
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  // Origin and tile size must match the ones BuildTile derives its bounds from, because Detour
  // works out from them which tile a position lies in.
  rcVcopy(params.orig, geo.bmin);
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = tilesX * tilesZ;
  params.maxPolys = maxPolys;
  if (dtStatusFailed(impl->mesh->init(&params))) return fail("could not set up the tiled mesh");

  // Sort the triangles into the tiles their bounds (plus the border) touch.
  std::vector<std::vector<int>> bins(static_cast<size_t>(tilesX * tilesZ));
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  const int triCount = static_cast<int>(geo.tris.size() / 3);
  for (int t = 0; t < triCount; ++t) {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    for (int k = 0; k < 3; ++k) {
      const float* v = &geo.verts[static_cast<size_t>(geo.tris[t * 3 + k]) * 3];
      minX = k == 0 ? v[0] : std::min(minX, v[0]);
      maxX = k == 0 ? v[0] : std::max(maxX, v[0]);
      minZ = k == 0 ? v[2] : std::min(minZ, v[2]);
      maxZ = k == 0 ? v[2] : std::max(maxZ, v[2]);
    }
    // The border is added because BuildTile voxelises that far beyond the tile. With tiles 16
    // wide, a border of 1.25 and the map starting at 0, a triangle from x 15 to 15.5 gives 0.86
    // and 1.05, so it goes into tiles 0 and 1. Clamping brings triangles at the map's rim back
    // from column -1 or one past the last.
    const int x0 = std::clamp(static_cast<int>(std::floor((minX - border - geo.bmin[0]) / tileWorld)), 0, tilesX - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((maxX + border - geo.bmin[0]) / tileWorld)), 0, tilesX - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((minZ - border - geo.bmin[2]) / tileWorld)), 0, tilesZ - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((maxZ + border - geo.bmin[2]) / tileWorld)), 0, tilesZ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) bins[static_cast<size_t>(z * tilesX + x)].push_back(t);
  }

  int builtTiles = 0;
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      const std::vector<int>& bin = bins[static_cast<size_t>(z * tilesX + x)];
      if (bin.empty()) continue;
      // Polled once per tile with triangles, so a cancel takes effect after the tile in progress
      // is finished.
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return fail(kBuildCancelled);
      TileData tile;
      if (std::string why = BuildTile(ctx, cfg, geo, bin, x, z, tileWorld, maxPolys, tile); !why.empty())
        return fail("tile " + std::to_string(x) + "," + std::to_string(z) + ": " + why);
      // Triangles without a usable surface, such as walls alone, leave the tile empty; that is no
      // error unless it happens to all of them.
      if (!tile.data) continue;
      // The flag hands the buffer to the mesh, which frees it with the tile. If adding fails the
      // buffer is still ours, hence the dtFree.
      if (dtStatusFailed(impl->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(tile.data);
        return fail("could not add tile " + std::to_string(x) + "," + std::to_string(z));
      }
      ++builtTiles;
    }
  }
  if (builtTiles == 0)
    return fail("no walkable area is left once the agent's radius and height are kept clear");
  if (std::string why = Ready(*impl); !why.empty()) return fail(why);
  return {std::shared_ptr<NavMesh>(new NavMesh(std::move(impl))), {}};
}

// The last step for both Build and FromDetour. Build arrives with a query allocated, FromDetour
// without one. An empty string means the mesh can answer path queries.
std::string NavMesh::Ready(Impl& impl) {
  if (!impl.query) impl.query = dtAllocNavMeshQuery();
  if (!impl.query) return "out of memory";
  if (dtStatusFailed(impl.query->init(impl.mesh, kMaxQueryNodes))) return "could not set up path queries";
  impl.routes = std::make_unique<NavMeshRoutes>(*impl.mesh, *impl.query);
  impl.corridor.reserve(kMaxPathPolygons);
  return {};
}

// Takes ownership of the mesh even when it fails: once stored in impl, it is freed on the error
// return, so the caller must not free it again.
NavMeshBuildResult NavMesh::FromDetour(dtNavMesh* mesh) {
  auto impl = std::make_unique<Impl>();
  impl->mesh = mesh;  // freed with impl from here on
  if (!mesh) return {nullptr, "no mesh"};
  if (std::string why = Ready(*impl); !why.empty()) return {nullptr, why};
  return {std::shared_ptr<NavMesh>(new NavMesh(std::move(impl))), {}};
}

// Snaps both ends onto the mesh, finds a corridor of polygons between them and pulls it straight
// into corners. The path is cleared first, so a false return leaves it empty; a partial route
// still returns true and shows only in the status.
bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
  path.Clear();
  if (!Finite(from) || !Finite(to)) return false;
  Impl& m = *impl_;
  const float extents[3] = {kPathSnapHorizontal, kPathSnapVertical, kPathSnapHorizontal};
  const float fromPos[3] = {from.x, from.y, from.z};
  const float toPos[3] = {to.x, to.y, to.z};
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  // Detour reports success even if no polygon lies within the search box, leaving the reference at
  // 0, so both are checked. The snapped point, not the given one, becomes the path's first corner.
  if (dtStatusFailed(m.query->findNearestPoly(fromPos, extents, &m.filter, &startRef, start)) || !startRef)
    return false;
  if (dtStatusFailed(m.query->findNearestPoly(toPos, extents, &m.filter, &endRef, end)) || !endRef) return false;

  const RouteReach reach = m.routes->FindCorridor(startRef, start, endRef, end, kMaxPathPolygons, m.corridor);
  if (reach == RouteReach::None || m.corridor.empty()) return false;
  const bool partial = reach == RouteReach::Partial;
  const int polyCount = static_cast<int>(m.corridor.size());

  int cornerCount = 0;
  const int maxCorners = static_cast<int>(m.straight.size() / 3);
  // Detour clamps the end to the last polygon of the corridor, so a partial path stops at the
  // point of that polygon's boundary closest to the goal.
  const dtStatus straightened = m.query->findStraightPath(start, end, m.corridor.data(), polyCount, m.straight.data(),
                                                          nullptr, nullptr, &cornerCount, maxCorners);
  if (dtStatusFailed(straightened) || cornerCount == 0) return false;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners.emplace_back(m.straight[i * 3], m.straight[i * 3 + 1], m.straight[i * 3 + 2]);
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

// Finds the nearest mesh point within maxDistance; hit is written only when the result is true.
bool NavMesh::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const {
  if (!Finite(position) || !std::isfinite(maxDistance) || maxDistance <= 0) return false;
  Impl& m = *impl_;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  const float pos[3] = {position.x, position.y, position.z};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(m.query->findNearestPoly(pos, extents, &m.filter, &ref, nearest)) || !ref) return false;
  const Vector3 point{nearest[0], nearest[1], nearest[2]};
  // The search box reaches further at its corners than the distance allows: with a limit of 2, a
  // point offset by (1.5, 1.5, 0) is inside the box but about 2.12 away, so it is turned down
  // here.
  if (Vector3::Distance(point, position) > maxDistance) return false;
  hit = point;
  return true;
}

int NavMesh::TileCount() const {
  const dtNavMesh& mesh = *impl_->mesh;
  int count = 0;
  // Walks all tile slots, since a slot that was reserved but not filled has no header. Build
  // reserves one per grid cell, so the count can be lower than the grid size.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) ++count;
  return count;
}

// The pointer is only lent: the mesh stays owned by this object and is gone when it is destroyed.
const dtNavMesh* NavMesh::detourMesh() const { return impl_->mesh; }

int NavMesh::PolygonCount() const {
  const dtNavMesh& mesh = *impl_->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

}  // namespace cc
