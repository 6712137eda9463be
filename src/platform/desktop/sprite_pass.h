#pragma once
// Draws the scene's active sprite renderers (plate cells, flat pictures) as textured quads in the
// world, each as large as its sprite (pixels / pixels per unit) times its transform. Pictures the
// game made in memory become textures on first use and are dropped once no sprite holds them.
// Used by the scene renderer only; needs its OpenGL 3.3 context.

#include <memory>
#include <string>

#include "platform/desktop/scene_view.h"

namespace cc {

class SpritePass {
 public:
  static std::unique_ptr<SpritePass> Create(std::string& error);
  ~SpritePass();
  SpritePass(const SpritePass&) = delete;
  SpritePass& operator=(const SpritePass&) = delete;

  void Draw(const SceneView& view);

 private:
  struct Gpu;
  explicit SpritePass(std::unique_ptr<Gpu> gpu);
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace cc
