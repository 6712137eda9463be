#pragma once
// Where the window draws the 3D scene: straight into the window, or, with multisampling or a
// render scale below 1, into an off-screen picture of that many samples and that share of the
// window's pixels, resolved and stretched onto the window afterwards. The UI is drawn over it
// at the window's own resolution. Needs the window's OpenGL context; used by the window only.

#include <memory>

namespace cc {

class SceneTarget {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };

  SceneTarget();
  ~SceneTarget();  // while the context is current
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  // Binds what the scene draws into for a window picture of `window` pixels; answers its size.
  [[nodiscard]] Size Begin(Size window, int samples, float renderScale);
  // Puts the drawn scene onto the window picture and binds the window again.
  void End(Size window);
  int appliedSamples() const;

 private:
  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace cc
