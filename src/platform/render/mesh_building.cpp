/*
 * Builds triangle lists for convex shapes, three vertices to a triangle and none shared, so each
 * face can have its own normal. BevelledBox lays out an outline, ExtrudeProfile joins its points
 * into quads and closes both ends with fans, and MeshTriangles collects the vertices until Take
 * moves them out.
 */
#include "platform/render/mesh_building.h"

#include <utility>

namespace cc {

void MeshTriangles::Add(Vector3 a, Vector3 b, Vector3 c, const float color[4]) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  // Drops triangles without area, which have no normal; a quad with halfWidth 0 at one end loses
  // one half this way.
  if (n.SqrMagnitude() < 1e-14f) return;
  n = n.Normalized();
  // Only the normal is turned outwards; the corners keep the order they came in.
  if (Vector3::Dot(n, (a + b + c) / 3.0f - centre_) < 0) n = -n;
  for (const Vector3 p : {a, b, c})
    out_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {color[0], color[1], color[2], color[3]}});
}

void MeshTriangles::AddFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 n, const float color[4]) {
  for (const Vector3 p : {a, b, c})
    out_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {color[0], color[1], color[2], color[3]}});
}

void MeshTriangles::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const float color[4]) {
  Add(a, b, c, color);
  Add(a, c, d, color);
}

MeshVertices ExtrudeProfile(const std::vector<ProfilePoint>& outline, const float color[4]) {
  Vector3 centre;
  for (const ProfilePoint& p : outline) centre += Vector3{0, p.y, p.z};
  // The outline must hold at least one point, or this divides by zero.
  centre = centre / static_cast<float>(outline.size());
  MeshTriangles shape(centre);
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ProfilePoint& a = outline[i];
    const ProfilePoint& b = outline[(i + 1) % n];
    shape.AddQuad({-a.halfWidth, a.y, a.z}, {a.halfWidth, a.y, a.z}, {b.halfWidth, b.y, b.z}, {-b.halfWidth, b.y, b.z}, color);
  }
  for (const float side : {-1.0f, 1.0f}) {
    float middle = 0;
    for (const ProfilePoint& p : outline) middle += p.halfWidth;
    const Vector3 hub{side * middle / static_cast<float>(n), centre.y, centre.z};
    for (std::size_t i = 0; i < n; ++i) {
      const ProfilePoint& a = outline[i];
      const ProfilePoint& b = outline[(i + 1) % n];
      // Lit as one flat side, though drawn-in edges make the fan slightly bent.
      shape.AddFacing(hub, {side * a.halfWidth, a.y, a.z}, {side * b.halfWidth, b.y, b.z}, {side, 0, 0}, color);
    }
  }
  return shape.Take();
}

// With cut 0.1 and narrowing 0.02, the first point is z -0.5, y -0.4 at half width 0.5, and the
// next z -0.4, y -0.5 at 0.48.
MeshVertices BevelledBox(float cut, float narrowing) {
  const float h = 0.5f;
  const float w = 0.5f - narrowing;
  return ExtrudeProfile({{-h, -h + cut, 0.5f},
                  {-h + cut, -h, w},
                  {h - cut, -h, w},
                  {h, -h + cut, 0.5f},
                  {h, h - cut, 0.5f},
                  {h - cut, h, w},
                  {-h + cut, h, w},
                  {-h, h - cut, 0.5f}});
}

}  // namespace cc
