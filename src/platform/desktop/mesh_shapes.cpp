#include "platform/desktop/mesh_shapes.h"

#include <cmath>
#include <string>

namespace cc {
namespace {

constexpr float kPainted[4] = {1, 1, 1, 1};
constexpr float kRubber[4] = {0.045f, 0.045f, 0.05f, 0};
constexpr float kRimShadow[4] = {0.07f, 0.07f, 0.08f, 0};

// Collects flat-shaded triangles whose normals face away from a centre: right for the convex
// pieces the car is made of, whatever order the corners come in.
class Triangles {
 public:
  explicit Triangles(Vector3 centre = {}) : centre_(centre) {}

  void Add(Vector3 a, Vector3 b, Vector3 c, const float color[4]) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.SqrMagnitude() < 1e-14f) return;
    n = n.Normalized();
    if (Vector3::Dot(n, (a + b + c) / 3.0f - centre_) < 0) n = -n;
    for (const Vector3 p : {a, b, c})
      out_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {color[0], color[1], color[2], color[3]}});
  }
  // A triangle with a normal of its own choosing (the flat sides of an extruded piece).
  void AddFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 n, const float color[4]) {
    for (const Vector3 p : {a, b, c})
      out_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {color[0], color[1], color[2], color[3]}});
  }
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, const float color[4]) {
    Add(a, b, c, color);
    Add(a, c, d, color);
  }
  MeshVertices Take() { return std::move(out_); }

 private:
  Vector3 centre_;
  MeshVertices out_;
};

struct ProfilePoint {
  float z, y;
  float halfWidth;  // how far the piece reaches to each side at this point of its outline
};

// A convex side outline (in z, y) pulled across the X axis: the outline's edges become the
// top, bottom, front and back; the two ends are the sides.
MeshVertices Extrude(const std::vector<ProfilePoint>& outline, const float color[4] = kPainted) {
  Vector3 centre;
  for (const ProfilePoint& p : outline) centre += Vector3{0, p.y, p.z};
  centre = centre / static_cast<float>(outline.size());
  Triangles shape(centre);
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

// A box with its edges along X cut off by `cut` (of the unit size), a little narrower where cut.
MeshVertices Bevelled(float cut, float narrowing) {
  const float h = 0.5f;
  const float w = 0.5f - narrowing;
  return Extrude({{-h, -h + cut, 0.5f},
                  {-h + cut, -h, w},
                  {h - cut, -h, w},
                  {h, -h + cut, 0.5f},
                  {h, h - cut, 0.5f},
                  {h - cut, h, w},
                  {-h + cut, h, w},
                  {-h, h - cut, 0.5f}});
}

}  // namespace

MeshVertices BoxVertices() {
  MeshVertices vertices;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 n : normals) {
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
  const float inradius = 0.5f / std::sqrt(3.0f);
  const float angle = -120.0f * static_cast<float>(face) * kDeg2Rad;
  const Vector3 n{-std::sin(angle), 0, -std::cos(angle)};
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
    const float angle = (60.0f - 120.0f * static_cast<float>(k)) * kDeg2Rad;
    corner[k] = {-std::sin(angle) * circumradius, 0, -std::cos(angle) * circumradius};
  }
  MeshVertices vertices;
  for (const float y : {0.5f, -0.5f})
    for (int k = 0; k < 3; ++k)
      vertices.push_back({{corner[k].x, y, corner[k].z}, {0, y > 0 ? 1.0f : -1.0f, 0}, {0, 0}, {1, 1, 1, 1}});
  return vertices;
}

MeshVertices WheelVertices() {
  constexpr int kSegments = 30;
  constexpr int kSpokeEvery = 6;  // five spokes, each two segments wide
  constexpr float kTread = 0.5f, kShoulder = 0.44f, kRim = 0.34f, kSpokeEnd = 0.29f, kHub = 0.1f;
  constexpr float kTreadHalf = 0.4f, kFace = 0.5f, kRimFace = 0.42f;
  auto at = [](float x, float radius, int segment) {
    const float angle = 2 * kPi * static_cast<float>(segment) / kSegments;
    return Vector3{x, radius * std::cos(angle), radius * std::sin(angle)};
  };
  Triangles wheel;
  for (int s = 0; s < kSegments; ++s) {
    const int t = s + 1;
    wheel.AddQuad(at(-kTreadHalf, kTread, s), at(kTreadHalf, kTread, s), at(kTreadHalf, kTread, t), at(-kTreadHalf, kTread, t),
                  kRubber);
    for (const float side : {-1.0f, 1.0f}) {
      wheel.AddQuad(at(side * kTreadHalf, kTread, s), at(side * kFace, kShoulder, s), at(side * kFace, kShoulder, t),
                    at(side * kTreadHalf, kTread, t), kRubber);
      wheel.AddQuad(at(side * kFace, kShoulder, s), at(side * kFace, kRim, s), at(side * kFace, kRim, t),
                    at(side * kFace, kShoulder, t), kRubber);
      wheel.AddQuad(at(side * kFace, kRim, s), at(side * kRimFace, kRim, s), at(side * kRimFace, kRim, t),
                    at(side * kFace, kRim, t), kPainted);
      wheel.AddQuad(at(side * kRimFace, kRim, s), at(side * kRimFace, kSpokeEnd, s), at(side * kRimFace, kSpokeEnd, t),
                    at(side * kRimFace, kRim, t), kPainted);
      const bool spoke = s % kSpokeEvery < 2;
      wheel.AddQuad(at(side * kRimFace, kSpokeEnd, s), at(side * kRimFace, kHub, s), at(side * kRimFace, kHub, t),
                    at(side * kRimFace, kSpokeEnd, t), spoke ? kPainted : kRimShadow);
      wheel.Add({side * kRimFace, 0, 0}, at(side * kRimFace, kHub, s), at(side * kRimFace, kHub, t), kPainted);
    }
  }
  return wheel.Take();
}

MeshVertices CarBodyVertices() {
  // Side outline from the rear bumper's foot round to the front's: rounded lower corners, a
  // raked bonnet edge and a shorter slope at the boot.
  return Extrude({{-0.5f, -0.28f, 0.49f},
                  {-0.46f, -0.5f, 0.47f},
                  {0.46f, -0.5f, 0.47f},
                  {0.5f, -0.28f, 0.49f},
                  {0.5f, 0.12f, 0.5f},
                  {0.42f, 0.5f, 0.45f},
                  {-0.44f, 0.5f, 0.45f},
                  {-0.5f, 0.2f, 0.5f}});
}

MeshVertices CarGlassVertices() {
  return Extrude({{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.24f, 0.5f, 0.43f}, {-0.38f, 0.5f, 0.43f}});
}

MeshVertices CarRoofVertices() {
  // Sits on the glasshouse's top, which the roof's object scales up by 2 %.
  const float front = 0.24f / 1.02f, rear = -0.38f / 1.02f, half = 0.43f / 1.02f;
  return Extrude({{rear - 0.02f, -0.5f, half + 0.01f},
                  {front + 0.02f, -0.5f, half + 0.01f},
                  {front, 0.5f, half - 0.02f},
                  {rear, 0.5f, half - 0.02f}});
}

MeshVertices ShapeVerticesFor(std::string_view mesh) {
  if (mesh == "Sphere") return SphereVertices();
  if (mesh == "Plane") return PlaneVertices(10);
  if (mesh == "Quad") return QuadVertices();
  if (mesh == "car_wheel") return WheelVertices();
  if (mesh == "car_body") return CarBodyVertices();
  if (mesh == "car_glass") return CarGlassVertices();
  if (mesh == "car_roof") return CarRoofVertices();
  if (mesh == "car_lamp") return Bevelled(0.3f, 0.06f);
  if (mesh == "car_bumper") return Bevelled(0.35f, 0.03f);
  if (mesh == "car_splitter")
    return Extrude({{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.47f}, {0.5f, -0.1f, 0.47f}, {-0.5f, 0.5f, 0.5f}});
  if (mesh == "car_wing")  // an aerofoil: round leading edge at the front, thin trailing edge
    return Extrude({{0.5f, 0.0f, 0.5f},
                    {0.38f, 0.42f, 0.5f},
                    {0.05f, 0.5f, 0.5f},
                    {-0.5f, 0.2f, 0.5f},
                    {-0.5f, 0.0f, 0.5f},
                    {0.05f, -0.32f, 0.5f},
                    {0.38f, -0.3f, 0.5f}});
  if (mesh == "car_post") return Extrude({{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.3f, 0.5f, 0.35f}, {-0.2f, 0.5f, 0.35f}});
  if (mesh == "car_ducktail")  // rises towards the rear edge
    return Extrude({{0.5f, -0.5f, 0.48f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.3f, 0.5f, 0.5f}, {0.5f, -0.3f, 0.46f}});
  return BoxVertices();
}

const std::vector<std::string_view>& NamedShapes() {
  static const std::vector<std::string_view> names{"Sphere",    "Plane",      "Quad",        "car_wheel",   "car_body",
                                                   "car_glass", "car_roof",   "car_lamp",    "car_bumper",  "car_splitter",
                                                   "car_wing",  "car_post",   "car_ducktail"};
  return names;
}

}  // namespace cc
