#pragma once
// The sun's shadow map: the depth of everything that casts a shadow, seen along the sun's rays
// over a square around the part of the world the camera looks at. The lit pass compares against
// it. Needs the window's OpenGL context.

#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/desktop/scene_view.h"

namespace cc {

// Where the sun looks from: an orthographic view along `sunDirection` (where its light goes)
// centred on `focus`, `radius` metres to each side, snapped to whole texels of a map of
// `resolution` texels so that shadows do not crawl as the camera moves.
Matrix4 SunViewProjection(Vector3 sunDirection, Vector3 focus, float radius, int resolution);

// It has two layers: the still casters (the city), drawn again only when the sun, the shadowed
// square or a still caster changes, and each frame's map, which starts as a copy of that layer
// and adds the casters that move (cars).
class ShadowMap {
 public:
  static std::unique_ptr<ShadowMap> Create(std::string& error);
  ~ShadowMap();  // while the context is current
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Binds the still layer for drawing it anew (cleared); false when the driver refuses a map of
  // that size.
  [[nodiscard]] bool BeginStill(int resolution, const Matrix4& sunViewProjection);
  // Binds the frame's map, a copy of the still layer drawn with the same sun, for the moving
  // casters; false when there is no still layer of this size yet.
  [[nodiscard]] bool BeginFrame(int resolution);
  // With a shape's instanced vertex array (and its corner indices) bound and pointed at the
  // casters' instances (instance_buffer.h): draws `casters` of them.
  void DrawCasters(int cornerCount, int casters);
  void End();

  unsigned depthTexture() const { return depth_; }
  // From world space to the map's texture coordinates and depth (0 to 1).
  const Matrix4& worldToMap() const { return worldToMap_; }

 private:
  ShadowMap() = default;
  unsigned program_ = 0;
  int viewProjectionAt_ = -1;
  [[nodiscard]] bool Allocate(int resolution);
  void Bind(unsigned framebuffer, const Matrix4& sunViewProjection, bool clear);

  unsigned framebuffer_ = 0;  // the frame's map
  unsigned depth_ = 0;
  unsigned stillFramebuffer_ = 0;
  unsigned stillDepth_ = 0;
  int resolution_ = 0;
  Matrix4 sunViewProjection_ = Matrix4::Identity();
  Matrix4 worldToMap_ = Matrix4::Identity();
};

}  // namespace cc
