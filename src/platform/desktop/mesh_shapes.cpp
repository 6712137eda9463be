/*
 * Builds the renderer's own shapes as plain triangle lists, each corner written out with its
 * normal, uv and a white vertex colour. Every four-cornered face is cut into two triangles along
 * the diagonal from corner 0 to corner 2. PrimitiveVertices picks a shape by name, and Indexed
 * then folds repeated corners of a finished list into a corner table with indices.
 */
#include "platform/desktop/mesh_shapes.h"

#include <cmath>
#include <map>
#include <string>

namespace cc {
MeshVertices BoxVertices() {
  MeshVertices vertices;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 n : normals) {
    // The edge direction must not be parallel to the normal, or the cross product below would be
    // zero; so the top and bottom faces use X and the others Y.
    const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    const Vector3 v = Vector3::Cross(n, u);
    const Vector3 centre = n * 0.5f;
    const Vector3 corners[4] = {centre - u * 0.5f - v * 0.5f, centre + u * 0.5f - v * 0.5f, centre + u * 0.5f + v * 0.5f,
                                centre - u * 0.5f + v * 0.5f};
    for (const int i : {0, 1, 2, 0, 2, 3})
      vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {n.x, n.y, n.z}, {0, 0}, {1, 1, 1, 1}});
  }
  return vertices;
}

MeshVertices SphereVertices() {
  constexpr int kRings = 12;
  constexpr int kSegments = 20;
  // Ring 0 is the top pole and ring 12 the bottom one. There two corners of a quad fall together,
  // so one of its two triangles has practically no area.
  auto point = [](int ring, int segment) {
    const float theta = kPi * static_cast<float>(ring) / kRings;
    const float phi = 2 * kPi * static_cast<float>(segment) / kSegments;
    return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
  };
  MeshVertices vertices;
  for (int ring = 0; ring < kRings; ++ring)
    for (int segment = 0; segment < kSegments; ++segment) {
      const Vector3 quad[4] = {point(ring, segment), point(ring + 1, segment), point(ring + 1, segment + 1),
                               point(ring, segment + 1)};
      for (const int i : {0, 1, 2, 0, 2, 3}) {
        const Vector3 n = quad[i];
        // The point on the unit sphere serves as the normal as it is, and halved as the position,
        // which gives a sphere one unit across.
        vertices.push_back({{n.x * 0.5f, n.y * 0.5f, n.z * 0.5f}, {n.x, n.y, n.z}, {0, 0}, {1, 1, 1, 1}});
      }
    }
  return vertices;
}

MeshVertices PlaneVertices(float size) {
  const float h = size * 0.5f;
  const Vector3 corners[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  MeshVertices vertices;
  for (const int i : {0, 1, 2, 0, 2, 3})
    vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {0, 1, 0}, {0, 0}, {1, 1, 1, 1}});
  return vertices;
}

MeshVertices QuadVertices() {
  const Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  MeshVertices vertices;
  for (const int i : {0, 1, 2, 0, 2, 3})
    vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {0, 0, -1}, {uvs[i][0], uvs[i][1]}, {1, 1, 1, 1}});
  return vertices;
}

// A billboard slat: an upright prism of three faces one unit wide and high, around the Y axis.
// Face k looks along (0, 0, -1) turned by -120 k degrees, so a slat turned by 120 degrees shows
// its next face where the previous one was.
MeshVertices PrismFaceVertices(int face) {
  // Distance from the axis to a face of a triangle with sides of 1, about 0.289.
  const float inradius = 0.5f / std::sqrt(3.0f);
  const float angle = -120.0f * static_cast<float>(face) * kDeg2Rad;
  const Vector3 n{-std::sin(angle), 0, -std::cos(angle)};
  // For face 0 the normal is (0, 0, -1) and this comes out as (1, 0, 0), so corner 0, with u = 0,
  // is at x = -0.5.
  const Vector3 t = Vector3::Cross(n, Vector3::Up()).Normalized();
  const Vector3 centre = n * inradius;
  const Vector3 corners[4] = {centre - t * 0.5f + Vector3{0, -0.5f, 0}, centre + t * 0.5f + Vector3{0, -0.5f, 0},
                              centre + t * 0.5f + Vector3{0, 0.5f, 0}, centre - t * 0.5f + Vector3{0, 0.5f, 0}};
  const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // pictures are stored top row first
  MeshVertices vertices;
  for (const int i : {0, 1, 2, 0, 2, 3})
    vertices.push_back({{corners[i].x, corners[i].y, corners[i].z}, {n.x, n.y, n.z}, {uvs[i][0], uvs[i][1]}, {1, 1, 1, 1}});
  return vertices;
}

MeshVertices PrismCapVertices() {
  const float circumradius = 1.0f / std::sqrt(3.0f);
  Vector3 corner[3];
  for (int k = 0; k < 3; ++k) {
    // Corners lie 60 degrees to either side of a face's direction. Corner 0 is at about (-0.5, 0,
    // -0.289), the edge where face 0 starts, so the caps meet the faces.
    const float angle = (60.0f - 120.0f * static_cast<float>(k)) * kDeg2Rad;
    corner[k] = {-std::sin(angle) * circumradius, 0, -std::cos(angle) * circumradius};
  }
  MeshVertices vertices;
  // Both caps list their corners in the same order, so seen from outside they wind opposite ways;
  // this relies on drawing without face culling.
  for (const float y : {0.5f, -0.5f})
    for (int k = 0; k < 3; ++k)
      vertices.push_back({{corner[k].x, y, corner[k].z}, {0, y > 0 ? 1.0f : -1.0f, 0}, {0, 0}, {1, 1, 1, 1}});
  return vertices;
}

MeshVertices PrimitiveVertices(std::string_view mesh) {
  if (mesh == "Sphere") return SphereVertices();
  if (mesh == "Plane") return PlaneVertices(10);
  if (mesh == "Quad") return QuadVertices();
  return BoxVertices();
}

const std::vector<std::string_view>& PrimitiveNames() {
  // A name missing here is never uploaded as a primitive, and the scene renderer then falls back
  // to the box; a new shape needs an entry both here and in PrimitiveVertices.
  static const std::vector<std::string_view> names{"Sphere", "Plane", "Quad"};
  return names;
}

// Corners are shared only when normal, uv and colour agree as well as position: the box's 36
// entries become 24 corners, four per face, not 8.
IndexedMesh Indexed(const MeshVertices& triangles) {
  IndexedMesh mesh;
  mesh.indices.reserve(triangles.size());
  // Corners are the same when every byte is: the shapes are built from the same numbers.
  std::map<std::string, unsigned> seen;
  for (const MeshVertex& v : triangles) {
    // Comparing bytes is stricter than comparing floats: 0 and -0 count as different, which costs
    // an extra corner but never changes a triangle.
    std::string key(reinterpret_cast<const char*>(&v), sizeof v);
    // The number offered is the one a new corner would get. For a corner already seen, emplace
    // leaves the map alone and returns the earlier number.
    const auto [at, added] = seen.emplace(std::move(key), static_cast<unsigned>(mesh.corners.size()));
    if (added) mesh.corners.push_back(v);
    mesh.indices.push_back(at->second);
  }
  return mesh;
}

}  // namespace cc
