/*
 * Turns a camera into the matrices, eye point and frustum that drawing and culling share.
 * FromCamera builds the view from the camera's axes and the projection from its lens settings,
 * multiplies them, and takes the frustum planes from the product, so what is culled matches what
 * is drawn. ToWindow sends a point through that same product. Points are column vectors, so in a
 * product the right-hand matrix acts first. Whoever changes view or projection afterwards has to
 * rebuild viewProjection and frustum too.
 */
#include "platform/desktop/scene_view.h"

#include <algorithm>
#include <cmath>

namespace cc {

Matrix4 Matrix4::Identity() {
  Matrix4 identity;
  for (int i = 0; i < 4; ++i) identity.at(i, i) = 1;
  return identity;
}

std::array<float, 4> Matrix4::Apply(Vector3 p) const {
  std::array<float, 4> out{};
  for (int row = 0; row < 4; ++row) out[static_cast<std::size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
  return out;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
      out.at(row, column) = sum;
    }
  return out;
}

Matrix4 ModelMatrix(const Transform& transform) {
  const Quaternion rotation = transform.rotation();
  const Vector3 scale = transform.lossyScale();
  const Vector3 axes[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                           rotation * Vector3::Forward() * scale.z};
  const Vector3 position = transform.position();
  Matrix4 model = Matrix4::Identity();
  for (int column = 0; column < 3; ++column) {
    model.at(0, column) = axes[column].x;
    model.at(1, column) = axes[column].y;
    model.at(2, column) = axes[column].z;
  }
  model.at(0, 3) = position.x;
  model.at(1, 3) = position.y;
  model.at(2, 3) = position.z;
  return model;
}

std::array<float, 9> NormalMatrix(const Transform& transform) {
  const Quaternion rotation = transform.rotation();
  const Vector3 scale = transform.lossyScale();
  // Normals need the inverse scale to stay perpendicular on stretched objects. A zero or
  // non-finite scale would put infinities or NaN in the matrix, so it counts as 1. The result is
  // not unit length; the lit fragment shader normalises it.
  auto inverse = [](float s) { return s != 0 && std::isfinite(s) ? 1.0f / s : 1.0f; };
  const Vector3 axes[3] = {rotation * Vector3::Right() * inverse(scale.x), rotation * Vector3::Up() * inverse(scale.y),
                           rotation * Vector3::Forward() * inverse(scale.z)};
  std::array<float, 9> normal{};
  for (std::size_t column = 0; column < 3; ++column) {
    normal[column * 3 + 0] = axes[column].x;
    normal[column * 3 + 1] = axes[column].y;
    normal[column * 3 + 2] = axes[column].z;
  }
  return normal;
}

SceneView SceneView::FromCamera(const Camera& camera, float aspect) {
  SceneView scene;
  const Transform& t = camera.transform();
  const Quaternion rotation = t.rotation();
  const Vector3 right = rotation * Vector3::Right();
  const Vector3 up = rotation * Vector3::Up();
  const Vector3 forward = rotation * Vector3::Forward();
  const Vector3 eye = t.position();
  scene.eye = eye;

  Matrix4& view = scene.view;
  view = Matrix4::Identity();
  const Vector3 rows[3] = {right, up, -forward};  // OpenGL looks down -Z
  for (int row = 0; row < 3; ++row) {
    view.at(row, 0) = rows[row].x;
    view.at(row, 1) = rows[row].y;
    view.at(row, 2) = rows[row].z;
    // Moves the eye to the origin: the translation is the eye's position measured along the view's
    // own axes, negated.
    view.at(row, 3) = -Vector3::Dot(rows[row], eye);
  }

  aspect = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0f;
  const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
  // Keeps the far plane beyond the near one, because both projections divide by their difference.
  const float farPlane = std::max(camera.farClipPlane, nearPlane + 0.001f);
  Matrix4& projection = scene.projection;
  if (camera.orthographic) {
    const float halfHeight = camera.orthographicSize > 0 ? camera.orthographicSize : 1.0f;
    projection = Matrix4::Identity();
    projection.at(0, 0) = 1.0f / (halfHeight * aspect);
    projection.at(1, 1) = 1.0f / halfHeight;
    // Maps the near plane to -1 and the far plane to 1: with near 1 and far 101, a point 1 m ahead
    // (z = -1) gives 0.02 - 1.02 = -1.
    projection.at(2, 2) = -2.0f / (farPlane - nearPlane);
    projection.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  } else {
    // A 90 degree view gives focal 1, so a point 10 m ahead and 10 m up lands on the top edge.
    const float focal = 1.0f / std::tan(camera.fieldOfView() * kDeg2Rad * 0.5f);
    projection.at(0, 0) = focal / aspect;
    projection.at(1, 1) = focal;
    projection.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    projection.at(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    // Makes w the distance ahead of the eye, which the perspective divide uses; element (3, 3) has
    // to stay 0, so this branch does not start from the identity.
    projection.at(3, 2) = -1;
  }
  scene.viewProjection = projection * view;
  scene.frustum = ViewFrustum::FromViewProjection(scene.viewProjection);
  return scene;
}

std::optional<Vector2> SceneView::ToWindow(Vector3 world, float width, float height) const {
  const auto clip = viewProjection.Apply(world);
  // Written as a negated comparison so that a NaN w is refused as well as a zero or negative one.
  if (!(clip[3] > 1e-6f)) return std::nullopt;
  const float x = clip[0] / clip[3];
  const float y = clip[1] / clip[3];
  // Window y grows downwards, so it is flipped: clip (0, 0.5) in an 800 x 600 window is (400,
  // 150).
  return Vector2{(x + 1) * 0.5f * width, (1 - y) * 0.5f * height};
}

ViewFrustum ViewFrustum::FromViewProjection(const Matrix4& m) {
  // Each clip-space bound (-w <= x, y, z <= w) is a row combination of the matrix.
  ViewFrustum frustum;
  int index = 0;
  for (int row = 0; row < 3; ++row)
    for (float sign : {1.0f, -1.0f}) {
      std::array<float, 4> plane{};
      // The bound -w <= x becomes w + x >= 0, and x <= w becomes w - x >= 0, hence the last row
      // plus or minus this one.
      for (int column = 0; column < 4; ++column) plane[column] = m.at(3, column) + sign * m.at(row, column);
      // Only the normal's length counts; dividing by it makes a plane's value a distance that can
      // be compared with a sphere's radius.
      const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      if (length > 0 && std::isfinite(length))
        for (float& value : plane) value /= length;
      else
        plane = {0, 0, 0, 1};  // a degenerate bound keeps everything
      frustum.planes[static_cast<std::size_t>(index++)] = plane;
    }
  return frustum;
}

bool ViewFrustum::MayShowSphere(Vector3 centre, float radius) const {
  if (!std::isfinite(radius)) return true;
  // A centre 3 m outside a plane gives -3: a radius of 2 is dropped and a radius of 5 kept. NaN
  // fails the comparison, so such a sphere is kept.
  for (const auto& p : planes)
    if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
  return true;
}

}  // namespace cc
