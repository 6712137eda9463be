// Walkable triangle soup gathered for the navigation mesh.

#include "platform/navigation/navmesh.h"

namespace cc {
namespace {

// Adds quad a-b-c-d wound so that its face points along `outward`.
void AddFacingQuad(NavMeshGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
  // The cross product of the diagonals follows the corner order: (0,0,0), (0,0,1), (1,0,1),
  // (1,0,0) gives y = 2, facing up.
  const Vector3 n = Vector3::Cross(c - a, d - b);  // quad normal, robust for non-planar corners
  // Exchanging b and d reverses the winding but keeps the a-c diagonal along which the quad is
  // split. A dot product of exactly zero keeps the order as given.
  if (Vector3::Dot(n, outward) < 0) std::swap(b, d);
  const int base = static_cast<int>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), {a, b, c, d});
  g.triangles.insert(g.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Goes through the placing overload with a neutral transform, so bad indices are dropped and
// counted there too.
void NavMeshGeometry::AddMesh(const std::vector<Vector3>& verts, const std::vector<int>& tris) {
  Append(verts, tris, Vector3::Zero(), Quaternion::Identity(), Vector3::One());
}

void NavMeshGeometry::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  AddFacingQuad(*this, a, b, c, d, Vector3::Up());
}

// Each face gets its own four vertices, 24 in all with 12 triangles. The corners of a face need
// only run around its edge, as AddFacingQuad picks the winding from the outward direction.
void NavMeshGeometry::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
  const Vector3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) {
    return center + rotation * Vector3{sx * h.x, sy * h.y, sz * h.z};
  };
  const Vector3 up = rotation * Vector3::Up();
  const Vector3 right = rotation * Vector3::Right();
  const Vector3 forward = rotation * Vector3::Forward();
  AddFacingQuad(*this, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), up);
  AddFacingQuad(*this, corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1), corner(1, -1, -1), -up);
  AddFacingQuad(*this, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), right);
  AddFacingQuad(*this, corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1), -right);
  AddFacingQuad(*this, corner(-1, -1, 1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, -1, 1), forward);
  AddFacingQuad(*this, corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), -forward);
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
  Append(other, Vector3::Zero(), Quaternion::Identity(), Vector3::One());
}

void NavMeshGeometry::Append(const NavMeshGeometry& other, Vector3 position, Quaternion rotation,
                             Vector3 scale) {
  // Read before appending: when `other` is this object, the call below may raise the counter, and
  // those new drops would be added twice.
  const int dropped = other.droppedTriangles;
  Append(other.vertices, other.triangles, position, rotation, scale);
  droppedTriangles += dropped;
}

void NavMeshGeometry::Append(const std::vector<Vector3>& verts, const std::vector<int>& tris,
                             Vector3 position, Quaternion rotation, Vector3 scale) {
  // Growing the vectors while reading from them would invalidate the references. The copies are
  // separate objects, so the nested call does not come back here.
  if (&verts == &vertices || &tris == &triangles) {  // appending to itself: work on a copy
    const std::vector<Vector3> vertsCopy = verts;
    const std::vector<int> trisCopy = tris;
    Append(vertsCopy, trisCopy, position, rotation, scale);
    return;
  }
  // Taken before anything is added; it shifts the incoming indices past the existing vertices. All
  // of `verts` is appended, even those of dropped triangles, so the shift holds for every index.
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(verts.size());
  vertices.reserve(vertices.size() + verts.size());
  for (Vector3 v : verts) vertices.push_back(position + rotation * Vector3::Scale(v, scale));
  // A mirroring scale turns faces inside out; swap two corners to keep them facing out.
  const bool mirrored = scale.x * scale.y * scale.z < 0;
  triangles.reserve(triangles.size() + tris.size());
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++droppedTriangles;
      continue;
    }
    // A scale of (-1, 1, 1) has a negative product and swaps b and c; (-1, -1, 1) amounts to a
    // half turn and keeps the order.
    triangles.insert(triangles.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
  }
  // One or two leftover indices count as one dropped triangle: 7 indices give two triangles and
  // one drop.
  if (tris.size() % 3 != 0) ++droppedTriangles;
}

}  // namespace cc
