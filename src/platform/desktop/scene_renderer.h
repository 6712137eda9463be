#pragma once
// Draws the 3D scene through the main camera into the current OpenGL 3.3 context: every active
// mesh renderer in the shape and surface the mesh library gives its mesh (or one of the
// primitives of mesh_shapes.h) and its material colour, lit by the first light with
// its shadow map, glowing where its material says so, hazed with distance; sprite renderers as
// flat pictures; route lines as ribbons facing the camera; the sky's gradient behind them. What
// is drawn follows the quality level, the pipeline's settings and the sun's shadow switch
// (render_features.h). 3D texts come back as window positions for the UI pass. Used by the
// desktop window only.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/render/text_anchor.h"

namespace cc {

struct SceneLabel {
  std::string text;
  Vector2 position;  // window pixels from the top-left corner
  Color color;
  float size = 18;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

class SceneRenderer {
 public:
  // Needs a current OpenGL 3.3 core context; answers nothing (and fills `error`) when the
  // shaders do not build.
  static std::unique_ptr<SceneRenderer> Create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Draw(int width, int height, std::vector<SceneLabel>& labels);

 private:
  struct Gpu;
  explicit SceneRenderer(std::unique_ptr<Gpu> gpu);
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace cc
