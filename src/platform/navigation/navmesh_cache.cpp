// Cache file of the navigation mesh: a header (name, format, library version, key, checksum of
// the rest), the tiled mesh's parameters and every tile's library data. Each tile is checked
// against its own header before the library sees it, so a damaged or forged file is refused
// instead of being read out of bounds.

#include "platform/navigation/navmesh_cache.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace cc {
namespace {

// The array holds exactly eight characters and no terminating zero, so it is written and compared
// by sizeof, not as a C string.
constexpr char kMagic[8] = {'C', 'C', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
// The sum is 32 bytes: the key lies at offset 16 and the checksum at offset 24.
// NavMeshCacheStoredKey and NavMeshCacheReseal rely on these positions, so a change to the
// header's layout must be carried into both.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 8;  // magic, format, library version, key, checksum
constexpr int kMaxTiles = 1 << 16;
constexpr float kMaxTileWidth = 4096.0f;     // metres; the whole 1 km city as one tile fits
constexpr double kMaxTileHeight = 10000.0;   // metres
constexpr float kBoundsSlack = 1.0f;         // metres a vertex may stand outside its tile's box

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Takes the hash so far and returns it advanced, so several ranges can be chained into one value;
// hashing two pieces in turn equals hashing them joined.
std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

template <typename T>
void Put(std::string& out, const T& value) {
  // Copies the value's bytes as they lie in memory, so the reader must ask for the same types in
  // the same order. An array such as params->orig keeps its array type here, so all three floats
  // are written.
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Reads fixed-size values off the front of a byte range; fails once without reading past it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& value) {
    // Compares what is left instead of adding to pos_, which never passes the end, so the
    // subtraction cannot wrap. With 10 bytes and pos_ at 8, a 4-byte read finds 2 left and fails,
    // leaving pos_ and value as they were.
    if (bytes_.size() - pos_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  // Hands out a view into the caller's bytes, not a copy, so it is good only while those bytes
  // live. The size may come straight from the file: a huge one fails the comparison and cannot
  // overflow the position.
  bool Take(std::size_t size, std::string_view& out) {
    if (bytes_.size() - pos_ < size) return false;
    out = bytes_.substr(pos_, size);
    pos_ += size;
    return true;
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Needs at least kHeaderSize bytes, or the subtraction wraps; both callers make sure of that
// first. The header is left out, so filling in the checksum does not change the sum.
std::uint64_t BodyChecksum(std::string_view bytes) {
  return Fnv(kFnvOffset, bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
}

bool FiniteAll(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// The library lays a tile out as its header followed by each array, every part padded to 4 bytes.
std::string CheckTile(std::string_view data, const dtNavMeshParams& params) {
  if (data.size() < sizeof(dtMeshHeader)) return "a tile is shorter than its header";
  dtMeshHeader h;
  // Copied out because a tile may start at any byte offset within the file, where reading it in
  // place as a struct could be misaligned. The polygon, detail and tree node reads below do the
  // same.
  std::memcpy(&h, data.data(), sizeof(h));
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "a tile has the wrong name or version";
  const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount};
  // Besides refusing negative counts, the cap of 4194304 keeps the int products in the size table
  // from overflowing: that many 12-byte vertices come to about 50 million bytes.
  for (int c : counts)
    if (c < 0 || c > (1 << 22)) return "a tile has an impossible count";
  if (h.polyCount == 0 || h.polyCount > params.maxPolys) return "a tile has too many polygons";
  // With no off-mesh links, the ground polygons fill the whole polygon array, so the base index of
  // the off-mesh ones must equal the polygon count.
  if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return "a tile has off-mesh links";
  if (h.detailMeshCount != h.polyCount) return "a tile's height detail does not match its polygons";
  // Polygon corners are 16-bit vertex indices, so a larger tile could not be addressed.
  if (h.vertCount >= 0xffff) return "a tile has too many vertices";
  if (h.x < 0 || h.y < 0 || h.layer != 0) return "a tile lies outside the grid";
  if (!FiniteAll(h.bmin, 3) || !FiniteAll(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
      !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb))
    return "a tile has a position that is not a number";
  // The search tree stores positions as 16-bit steps of 1 / bvQuantFactor across the tile; a
  // tile spans its grid cell and a border, and the route search spreads crossings along edges,
  // so a tile far larger than its cell would make it huge.
  for (int k = 0; k < 3; ++k) {
    const double extent = static_cast<double>(h.bmax[k]) - h.bmin[k];
    const double limit = k == 1 ? kMaxTileHeight : 2.0 * params.tileWidth;
    // The negated comparisons also refuse a value that is not a number. For example, an extent of
    // 102.4 m with a factor of 2.5 takes 256 steps, well within 16 bits; with a tileWidth of 102.4
    // the horizontal limit is 204.8 m.
    if (!(extent >= 0) || extent > limit || !(h.bvQuantFactor > 0) || extent * h.bvQuantFactor > 65535.0)
      return "a tile's bounds are impossible";
  }
  // The position in this table is the part number that at() takes: 1 vertices, 2 polygons, 3
  // links, 4 polygon details, 5 detail vertices, 6 detail triangles, 7 search tree. Links count
  // towards the size only; their contents are not read here, since addTile links the polygons
  // afresh.
  const std::size_t sizes[] = {
      static_cast<std::size_t>(dtAlign4(sizeof(dtMeshHeader))),
      static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(float) * 3) * h.vertCount)),
      static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount)),
      static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount)),
      static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount)),
      static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(float) * 3) * h.detailVertCount)),
      static_cast<std::size_t>(dtAlign4(4 * h.detailTriCount)),
      static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount)),
  };
  std::size_t offsets[8];
  std::size_t total = 0;
  for (int i = 0; i < 8; ++i) {
    offsets[i] = total;
    total += sizes[i];
  }
  // Demanding the exact size is what makes at() stay inside the data for every index below its
  // part's count; at() itself checks nothing.
  if (total != data.size()) return "a tile's size does not match its counts";
  const char* base = data.data();
  auto at = [&](int part, std::size_t index, std::size_t stride) { return base + offsets[part] + index * stride; };

  auto positionsFinite = [&](int part, int count) {
    for (int i = 0; i < count; ++i) {
      float v[3];
      std::memcpy(v, at(part, static_cast<std::size_t>(i), sizeof(v)), sizeof(v));
      // Must come before the box test: a value that is not a number makes both comparisons there
      // false and would pass as inside.
      if (!FiniteAll(v, 3)) return false;
      for (int k = 0; k < 3; ++k)
        if (v[k] < h.bmin[k] - kBoundsSlack || v[k] > h.bmax[k] + kBoundsSlack) return false;
    }
    return true;
  };
  if (!positionsFinite(1, h.vertCount)) return "a tile vertex is not a number or lies outside the tile";
  if (!positionsFinite(5, h.detailVertCount)) return "a height-detail vertex is not a number or lies outside the tile";
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly poly;
    std::memcpy(&poly, at(2, static_cast<std::size_t>(i), sizeof(dtPoly)), sizeof(dtPoly));
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND)
      return "a tile has a malformed polygon";
    for (int k = 0; k < poly.vertCount; ++k) {
      if (poly.verts[k] >= h.vertCount) return "a polygon corner lies outside its tile";
      // Zero means no neighbour, and a neighbour in the same tile is stored as its number plus
      // one: in a tile of 2 polygons, 2 names polygon 1 and 3 is refused. Edges with DT_EXT_LINK
      // lead to another tile and carry no polygon number to check.
      const unsigned short nei = poly.neis[k];
      if (!(nei & DT_EXT_LINK) && nei != 0 && nei - 1 >= h.polyCount) return "a polygon's neighbour lies outside its tile";
    }
    dtPolyDetail detail;
    std::memcpy(&detail, at(4, static_cast<std::size_t>(i), sizeof(dtPolyDetail)), sizeof(dtPolyDetail));
    // Added in 64 bits because a base near the top of 32 bits would wrap: 4294967295 plus 2 would
    // become 1 and look in range.
    if (static_cast<std::uint64_t>(detail.vertBase) + detail.vertCount > static_cast<std::uint64_t>(h.detailVertCount) ||
        static_cast<std::uint64_t>(detail.triBase) + detail.triCount > static_cast<std::uint64_t>(h.detailTriCount))
      return "a polygon's height detail lies outside its tile";
    // The library's nearest-point search reads an edge of some triangle of every polygon.
    if (detail.triCount == 0) return "a polygon has no height-detail triangles";
    // A triangle's corner number below the polygon's vertCount means one of its own corners, a
    // higher one a detail vertex counted from vertBase. With 4 corners and 2 detail vertices, 0 to
    // 5 are good. The fourth byte of each triangle is not an index and is not checked.
    for (unsigned t = 0; t < detail.triCount; ++t) {
      const auto* tri = reinterpret_cast<const unsigned char*>(at(6, detail.triBase + t, 4));
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= poly.vertCount + detail.vertCount) return "a height-detail triangle lies outside its polygon";
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) return "a height-detail triangle is degenerate";
    }
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, at(7, static_cast<std::size_t>(i), sizeof(dtBVNode)), sizeof(dtBVNode));
    // A non-negative i is the polygon of a leaf; a negative one tells how many nodes to skip when
    // the query misses the box, so it may not exceed the node count.
    if (node.i >= h.polyCount || node.i < -h.bvNodeCount) return "a tile's search tree points outside it";
  }
  // An empty reason means the tile is accepted.
  return {};
}

// The route search puts a crossing every 20 m along each link's stretch of edge and steps from
// each crossing of a polygon to each other one, so its size grows with the square of a polygon's
// crossings, its own and those of links pointing at it. Built roads have a handful per polygon; a
// forged file could make the search need gigabytes.
constexpr double kCrossingSpacing = 20.0;
constexpr std::uint64_t kMaxCrossingsPerPolygon = 256;
// Equals 128 polygons at the full 256 crossings, each adding 65536 steps.
constexpr std::uint64_t kMaxSearchSteps = 8u << 20;

// Measures the whole edge even where the link covers only a stretch of it, so the count errs on
// the high side. A 45 m edge gives 1 + 2 = 3, a 5 m edge gives 1. A link naming an edge the
// polygon lacks returns a number over the limit, so the caller refuses the mesh without reading
// vertices. The cap at 1e6 keeps the cast to an integer in range.
std::uint64_t CrossingsOf(const dtMeshTile& tile, const dtPoly& poly, const dtLink& link) {
  if (link.edge >= poly.vertCount) return kMaxCrossingsPerPolygon + 1;
  const float* a = &tile.verts[poly.verts[link.edge] * 3];
  const float* b = &tile.verts[poly.verts[(link.edge + 1) % poly.vertCount] * 3];
  const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  return 1 + static_cast<std::uint64_t>(std::min(length / kCrossingSpacing, 1e6));
}

bool LinksPlausible(const dtNavMesh& mesh) {
  // Running totals that number the polygons of all tiles in one row: tiles with 3, 0 and 2
  // polygons give 0, 3, 3, 5. Polygon i of tile t is then entry first[t] + i, and the last total
  // is the size of the crossings table.
  std::vector<std::uint64_t> first(static_cast<std::size_t>(mesh.getMaxTiles()) + 1, 0);
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    first[static_cast<std::size_t>(t) + 1] = first[static_cast<std::size_t>(t)] +
                                              (tile && tile->header ? static_cast<std::uint64_t>(tile->header->polyCount) : 0);
  }
  std::vector<std::uint64_t> crossings(first.back(), 0);
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const std::uint64_t from = first[static_cast<std::size_t>(t)] + static_cast<std::uint64_t>(i);
      for (unsigned k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
        unsigned salt = 0, toTile = 0, toPoly = 0;
        mesh.decodePolyId(tile->links[k].ref, salt, toTile, toPoly);
        if (toTile >= static_cast<unsigned>(mesh.getMaxTiles())) return false;
        const std::uint64_t to = first[toTile] + toPoly;
        if (to >= crossings.size()) return false;
        const std::uint64_t n = CrossingsOf(*tile, tile->polys[i], tile->links[k]);
        // A link is charged to both its ends. Testing the limit after every link lets a bad mesh
        // stop early and keeps each count small enough that the squares summed below cannot
        // overflow.
        crossings[from] += n;
        crossings[to] += n;
        if (crossings[from] > kMaxCrossingsPerPolygon || crossings[to] > kMaxCrossingsPerPolygon) return false;
      }
    }
  }
  std::uint64_t steps = 0;
  for (std::uint64_t n : crossings) steps += n * n;
  return steps <= kMaxSearchSteps;
}

}  // namespace

std::uint64_t NavMeshCacheKey(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  std::uint64_t hash = kFnvOffset;
  // Raising kFormatVersion changes every key, so files of the older format no longer match.
  const std::uint32_t versions[2] = {kFormatVersion, static_cast<std::uint32_t>(DT_NAVMESH_VERSION)};
  hash = Fnv(hash, versions, sizeof(versions));
  // The list lengths go in first, so that the same bytes split differently between vertices and
  // triangles do not hash alike.
  const std::uint64_t sizes[2] = {geometry.vertices.size(), geometry.triangles.size()};
  hash = Fnv(hash, sizes, sizeof(sizes));
  for (const Vector3& v : geometry.vertices) {
    const float xyz[3] = {v.x, v.y, v.z};
    hash = Fnv(hash, xyz, sizeof(xyz));
  }
  hash = Fnv(hash, geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
  // A build setting missing from this list would not change the key, and a mesh built with its old
  // value would be read back as current. Any field added to NavMeshBuildSettings belongs here too.
  const float settings[] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb, s.agentMaxSlope,
                            static_cast<float>(s.tileSize), s.regionMinSize, s.regionMergeSize, s.maxEdgeLength,
                            s.maxSimplificationError, s.detailSampleDistance, s.detailSampleMaxError};
  hash = Fnv(hash, settings, sizeof(settings));
  return hash == 0 ? 1 : hash;  // 0 means "no key"
}

std::string EncodeNavMeshCache(const NavMesh& mesh, std::uint64_t key) {
  const dtNavMesh& detour = *mesh.detourMesh();
  std::string out(kMagic, sizeof(kMagic));
  Put(out, kFormatVersion);
  Put(out, static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  Put(out, key);
  Put(out, std::uint64_t{0});  // checksum, sealed below
  const dtNavMeshParams* params = detour.getParams();
  Put(out, params->orig);
  Put(out, params->tileWidth);
  Put(out, params->tileHeight);
  // Written at a fixed 32 bits, the width DecodeNavMeshCache reads.
  Put(out, static_cast<std::int32_t>(params->maxTiles));
  Put(out, static_cast<std::int32_t>(params->maxPolys));
  std::uint32_t tileCount = 0;
  // Tile slots can be empty, so the filled ones are counted by the same test as the writing loop
  // below; the count must match the tiles that follow it.
  for (int i = 0; i < detour.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = detour.getTile(i); tile && tile->header) ++tileCount;
  Put(out, tileCount);
  for (int i = 0; i < detour.getMaxTiles(); ++i) {
    const dtMeshTile* tile = detour.getTile(i);
    if (!tile || !tile->header) continue;
    Put(out, static_cast<std::uint32_t>(tile->dataSize));
    out.append(reinterpret_cast<const char*>(tile->data), static_cast<std::size_t>(tile->dataSize));
  }
  // Must stay last, as the checksum covers everything appended after the header.
  NavMeshCacheReseal(out);
  return out;
}

void NavMeshCacheReseal(std::string& bytes) {
  if (bytes.size() < kHeaderSize) return;
  const std::uint64_t sum = BodyChecksum(bytes);
  std::memcpy(bytes.data() + kHeaderSize - 8, &sum, sizeof(sum));
}

std::uint64_t NavMeshCacheStoredKey(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return 0;
  std::uint64_t key = 0;
  // Skips the 8 + 4 + 4 bytes of magic, format and library version without checking them;
  // DecodeNavMeshCache does that.
  std::memcpy(&key, bytes.data() + 16, sizeof(key));
  return key;
}

NavMeshBuildResult DecodeNavMeshCache(std::string_view bytes, std::uint64_t key) {
  auto fail = [](const std::string& why) { return NavMeshBuildResult{nullptr, why}; };
  if (bytes.size() > kNavMeshCacheMaxBytes) return fail("the file is too large");
  Reader in(bytes);
  std::string_view magic;
  std::uint32_t format = 0, library = 0;
  std::uint64_t storedKey = 0, checksum = 0;
  // Getting through these reads also proves the 32 header bytes are there, which BodyChecksum
  // needs further down.
  if (!in.Take(sizeof(kMagic), magic) || !in.Get(format) || !in.Get(library) || !in.Get(storedKey) ||
      !in.Get(checksum))
    return fail("the file is cut short");
  if (std::memcmp(magic.data(), kMagic, sizeof(kMagic)) != 0) return fail("the file is not a navigation mesh");
  if (format != kFormatVersion || library != static_cast<std::uint32_t>(DT_NAVMESH_VERSION))
    return fail("the file has another version");
  if (storedKey != key) return fail("the file was made from another city");
  if (checksum != BodyChecksum(bytes)) return fail("the file is damaged");

  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  std::int32_t maxTiles = 0, maxPolys = 0;
  std::uint32_t tileCount = 0;
  if (!in.Get(params.orig) || !in.Get(params.tileWidth) || !in.Get(params.tileHeight) || !in.Get(maxTiles) ||
      !in.Get(maxPolys) || !in.Get(tileCount))
    return fail("the file is cut short");
  // Bounding these before init limits the tile table it allocates, and keeps the shift in bits()
  // within an int. The negated comparisons refuse tile sizes that are not numbers.
  if (!FiniteAll(params.orig, 3) || !(params.tileWidth > 0) || !(params.tileHeight > 0) ||
      params.tileWidth > kMaxTileWidth || params.tileHeight > kMaxTileWidth || maxTiles < 1 || maxTiles > kMaxTiles ||
      maxPolys < 1 || maxPolys > (1 << 22) || tileCount == 0 || tileCount > static_cast<std::uint32_t>(maxTiles))
    return fail("the file's mesh parameters are impossible");
  params.maxTiles = maxTiles;
  params.maxPolys = maxPolys;
  // As built: tile and polygon numbers share 22 bits of a polygon reference, the rest is salt.
  auto bits = [](int count) {
    int b = 0;
    while ((1 << b) < count) ++b;
    return b;
  };
  // Each count is rounded up to whole bits: 100 tiles take 7 and 32768 polygons take 15, which
  // just fits, while 129 tiles take 8 and bring the sum to 23, which is refused.
  if (bits(maxTiles) + bits(maxPolys) > 22) return fail("the file's mesh parameters are impossible");

  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) return fail("out of memory");
  // Frees the mesh, with the tiles already added to it, on every early return below.
  struct Owner {
    dtNavMesh* mesh;
    ~Owner() { dtFreeNavMesh(mesh); }
  } owner{mesh};
  if (dtStatusFailed(mesh->init(&params))) return fail("the file's mesh parameters are impossible");
  for (std::uint32_t t = 0; t < tileCount; ++t) {
    std::uint32_t size = 0;
    std::string_view data;
    if (!in.Get(size) || !in.Take(size, data)) return fail("the file is cut short");
    // Has to pass before addTile, which follows the tile's counts and indices while linking it to
    // its neighbours.
    if (std::string why = CheckTile(data, params); !why.empty()) return fail(why);
    // The mesh outlives the file's bytes, so each tile gets its own copy. It comes from dtAlloc
    // because DT_TILE_FREE_DATA makes the library release it with its own dtFree.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    if (!copy) return fail("out of memory");
    std::memcpy(copy, data.data(), data.size());
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      // A failed addTile has not taken over the copy, so it is still ours to free.
      dtFree(copy);
      return fail("a tile could not be placed");
    }
  }
  if (!in.AtEnd()) return fail("the file has trailing bytes");
  // Waits until all tiles are in, because links across a border exist only once both tiles have
  // been added.
  if (!LinksPlausible(*mesh)) return fail("the file's polygons are joined implausibly");
  // FromDetour takes over the mesh and frees it on failure, so the owner must let go first or it
  // would be freed twice.
  owner.mesh = nullptr;
  return NavMesh::FromDetour(mesh);
}

}  // namespace cc
