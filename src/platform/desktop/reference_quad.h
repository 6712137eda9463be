#pragma once
// The drawing benchmark's yardstick: one textured quad over the whole window, the least a frame
// of any scene costs on this machine's OpenGL. Needs a current context.

#include <memory>

namespace cc {

class ReferenceQuad {
 public:
  ReferenceQuad();
  ~ReferenceQuad();
  ReferenceQuad(const ReferenceQuad&) = delete;
  ReferenceQuad& operator=(const ReferenceQuad&) = delete;

  // False when its shader or texture could not be made (nothing is drawn then).
  bool ok() const;
  // Draws the quad over a window of this size in pixels, into the bound framebuffer.
  void Draw(int width, int height) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cc
