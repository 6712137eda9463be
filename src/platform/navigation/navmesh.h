#pragma once
// Navigation mesh for the city: built from the walkable surfaces (roads), answers
// path queries between two points, e.g. for the courier route line.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"

class dtNavMesh;

namespace cc {

// Triangle soup in world space. Triangles face the way the renderer's meshes do:
// a face is up-facing when its corners run clockwise seen from above (+y looking down).
// Only up-facing triangles no steeper than the agent's slope are driven on; the rest
// (kerbs, walls, box sides) still block.
struct NavMeshGeometry {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  // Triangles the helpers below skipped: an index outside their vertex list, or a
  // trailing partial triangle. The good ones are kept.
  int droppedTriangles = 0;

  bool Empty() const { return triangles.empty(); }
  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }

  // Appends a mesh whose indices refer to `verts`.
  void AddMesh(const std::vector<Vector3>& verts, const std::vector<int>& tris);
  // Same, placed by an object's transform (scale, then rotation, then position).
  void Append(const std::vector<Vector3>& verts, const std::vector<int>& tris, Vector3 position,
              Quaternion rotation, Vector3 scale = Vector3::One());
  // A flat quad with corners in order around its edge; wound to face up whatever the
  // order, so a road piece is walkable however its corners were listed.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
  // A solid box, faces outward: the top is walkable, the sides block.
  void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity());
  void Append(const NavMeshGeometry& other);
  // Appends `other` placed by an object's transform (scale, then rotation, then position).
  void Append(const NavMeshGeometry& other, Vector3 position, Quaternion rotation,
              Vector3 scale = Vector3::One());
};

// Car-sized agent and a voxel grid fine enough for 10 m roads.
struct NavMeshBuildSettings {
  float cellSize = 0.4f;       // horizontal voxel size, metres
  float cellHeight = 0.2f;     // vertical voxel size, metres
  float agentRadius = 1.0f;    // kept this far from road edges
  float agentHeight = 2.0f;    // clearance needed above the surface
  float agentClimb = 0.5f;     // highest step driven over
  float agentMaxSlope = 45.0f; // degrees
  // Tile edge in cells (256 x 0.4 m, about 100 m); 0 builds the whole map as one tile.
  // Tiles bound the voxel grid's memory on large maps; on the 1 km grid city every size
  // from 64 to one tile builds in about half a second, and bigger tiles answer paths faster.
  int tileSize = 256;
  float regionMinSize = 8.0f;    // cells; islands smaller than this squared are dropped
  float regionMergeSize = 20.0f; // cells; regions smaller than this squared merge into neighbours
  // Longest polygon edge, metres. Long enough that a road piece between crossings stays one
  // polygon: on the 2 km grid city a route query's p95 is about 300 us with 12 m, 135 us with
  // 50 m and 105 us with 100 m, the routes equally short; longer edges change nothing on 100 m blocks.
  float maxEdgeLength = 100.0f;
  float maxSimplificationError = 1.3f;  // cells
  float detailSampleDistance = 6.0f;    // cells
  float detailSampleMaxError = 1.0f;    // cell heights
};

enum class NavMeshPathStatus {
  Complete,  // the path ends at the (snapped) destination
  Partial,   // the destination cannot be reached; the path ends at the nearest reachable point
  Invalid,   // no path: a point is off the mesh, or the query failed
};

struct NavMeshPath {
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;

  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
  }
};

class NavMesh;

struct NavMeshBuildResult {
  std::shared_ptr<NavMesh> mesh;  // null when the build failed
  std::string error;              // why it failed; empty on success

  bool Ok() const { return mesh != nullptr; }
};

class NavMesh {
 public:
  // How far from the mesh the ends of a path query may lie: the nearest polygon is
  // searched within this half-extent around each point.
  static constexpr float kPathSnapHorizontal = 5.0f;
  static constexpr float kPathSnapVertical = 10.0f;
  // Longest corridor a path query follows, in polygons; a longer route is returned as Partial.
  static constexpr int kMaxPathPolygons = 4096;

  // `cancel`, when given and set (from another thread), stops the build between tiles; the
  // result's error is then kBuildCancelled.
  static NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {},
                                  const std::atomic<bool>* cancel = nullptr);
  static constexpr const char* kBuildCancelled = "cancelled";
  // Takes a library mesh whose tiles are all added (freed here on failure) and readies it for
  // path queries; the cache reader uses it.
  static NavMeshBuildResult FromDetour(dtNavMesh* mesh);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Path over all area types. Both ends are snapped onto the mesh first; the corners
  // start at the snapped start and end at the snapped end (Complete) or at the reachable
  // point nearest to it (Partial, e.g. the end lies on another, unconnected road island).
  // Returns true for Complete and Partial. An end farther from the mesh than the snap
  // extent gives false, status Invalid and no corners.
  // Reuses one search state and its buffers: main thread only.
  bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

  // Nearest point of the mesh within `maxDistance` of `position`.
  bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const;

  int TileCount() const;
  int PolygonCount() const;

  // The library's own mesh, so the route benchmark can time the library's plain search on the
  // very mesh the game searches.
  const dtNavMesh* detourMesh() const;

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  static std::string Ready(Impl& impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc
