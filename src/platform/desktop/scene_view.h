#pragma once
// The camera's view of the world as the 3D renderer uses it: view and projection matrices in
// OpenGL conventions (the game's world is left-handed with the camera looking along +Z, so the
// view flips Z), object matrices from transforms, and projecting a world point into the window.

#include <array>
#include <optional>

#include "platform/render/camera.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"

namespace cc {

// Column-major 4 x 4 matrix: m[column * 4 + row].
struct Matrix4 {
  std::array<float, 16> m{};

  static Matrix4 Identity();
  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
  // The point (x, y, z, 1) through the matrix, before the divide by w.
  std::array<float, 4> Apply(Vector3 point) const;
  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
};

// Position, rotation and lossy scale of the object in the world.
Matrix4 ModelMatrix(const Transform& transform);
// Turns model-space normals into world space: rotation times the inverse scale (3 x 3,
// column-major). Zero scale axes count as 1.
std::array<float, 9> NormalMatrix(const Transform& transform);

// The six planes of what a view-projection matrix shows, facing inwards, for telling what
// cannot be seen without drawing it.
struct ViewFrustum {
  std::array<std::array<float, 4>, 6> planes{};  // a*x + b*y + c*z + d >= 0 inside, (a, b, c) unit

  static ViewFrustum FromViewProjection(const Matrix4& viewProjection);
  // False only when the whole sphere lies outside one plane: a sphere that may show is kept.
  bool MayShowSphere(Vector3 centre, float radius) const;
};

struct SceneView {
  Matrix4 view;
  Matrix4 projection;
  Matrix4 viewProjection;
  Vector3 eye;

  ViewFrustum frustum;

  static SceneView FromCamera(const Camera& camera, float aspect);
  // Window pixels from the top-left corner; none for points behind the camera.
  std::optional<Vector2> ToWindow(Vector3 world, float width, float height) const;
};

}  // namespace cc
