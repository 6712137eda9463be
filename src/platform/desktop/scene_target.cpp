/*
 * Keeps up to two framebuffers of the scaled size, a multisampled one to draw into and a
 * single-sample one to resolve into. Begin chooses the target, reuses or rebuilds the buffers and
 * leaves the target bound for the scene's draw calls. The copy in End goes from the multisampled
 * buffer to the resolved one and from there to the window. Without multisampling the scene is
 * drawn into the resolved buffer directly.
 */
#include "platform/desktop/scene_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace cc {

struct SceneTarget::Gpu {
  GLuint multisampled = 0;  // framebuffer with `samples` samples, when more than one
  GLuint msColour = 0;
  GLuint msDepth = 0;
  GLuint resolved = 0;  // single-sample framebuffer of the scaled size
  GLuint colour = 0;
  GLuint depth = 0;
  Size size;
  int samples = 1;
  bool active = false;  // this frame draws off-screen

  // Setting the names back to 0 keeps a later call from deleting them twice.
  void Release() {
    if (multisampled != 0) glDeleteFramebuffers(1, &multisampled);
    if (resolved != 0) glDeleteFramebuffers(1, &resolved);
    GLuint buffers[] = {msColour, msDepth, colour, depth};
    for (GLuint buffer : buffers)
      if (buffer != 0) glDeleteRenderbuffers(1, &buffer);
    *this = Gpu{};
  }

  // Colour and depth of one framebuffer must be made with the same sample count, or it is
  // incomplete.
  static GLuint Storage(int samples, GLenum format, Size size) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.width, size.height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, size.width, size.height);
    return buffer;
  }

  // Checks the single-sample framebuffer before adding the multisampled one. Both use GL_RGBA8,
  // because a multisample resolve needs matching colour formats. Framebuffer 0 is bound on return,
  // so the caller has to bind its target again.
  bool Build(Size wanted, int wantedSamples) {
    Release();
    size = wanted;
    samples = wantedSamples;
    glGenFramebuffers(1, &resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved);
    colour = Storage(1, GL_RGBA8, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    depth = Storage(1, GL_DEPTH_COMPONENT24, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
      glGenFramebuffers(1, &multisampled);
      glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
      msColour = Storage(samples, GL_RGBA8, size);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour);
      msDepth = Storage(samples, GL_DEPTH_COMPONENT24, size);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
      complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Frees a half-built set, so a non-zero `resolved` means that everything asked for exists.
    if (!complete) Release();
    return complete;
  }
};

SceneTarget::SceneTarget() : gpu_(std::make_unique<Gpu>()) {}

// Destroying Gpu alone would leave the OpenGL objects alive, as it holds only their names.
SceneTarget::~SceneTarget() { gpu_->Release(); }

int SceneTarget::appliedSamples() const { return gpu_->active ? gpu_->samples : 1; }

SceneTarget::Size SceneTarget::Begin(Size window, int samples, float renderScale) {
  Gpu& gpu = *gpu_;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The inner max keeps clamp's upper bound from falling below 1. Asking for 16 where the driver
  // allows 8 gives 8; 0 gives 1.
  const int usable = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
  // NaN would pass through clamp unchanged, so anything not finite counts as full size.
  const float scale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.1f, 1.0f) : 1.0f;
  gpu.active = usable > 1 || scale < 1.0f;
  if (!gpu.active) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return window;
  }
  // A 1280 x 720 window at 0.75 gives 960 x 540. At least one pixel remains even when the window
  // has zero size.
  const Size wanted{std::max(1, static_cast<int>(std::lround(window.width * scale))),
                    std::max(1, static_cast<int>(std::lround(window.height * scale)))};
  const bool fits = gpu.resolved != 0 && gpu.size.width == wanted.width && gpu.size.height == wanted.height && gpu.samples == usable;
  // A failed build leaves `resolved` at 0, so the next frame that wants an off-screen picture
  // tries again.
  if (!fits && !gpu.Build(wanted, usable)) {
    gpu.active = false;  // the driver refused: the scene goes straight to the window
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return window;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.samples > 1 ? gpu.multisampled : gpu.resolved);
  return gpu.size;
}

void SceneTarget::End(Size window) {
  Gpu& gpu = *gpu_;
  if (!gpu.active) return;
  if (gpu.samples > 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.resolved);
    // OpenGL requires equal rectangles when resolving samples, so the stretch to the window needs
    // a second blit.
    glBlitFramebuffer(0, 0, gpu.size.width, gpu.size.height, 0, 0, gpu.size.width, gpu.size.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.resolved);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Linear filtering smooths the enlargement of a scaled picture. Depth is not copied to the
  // window.
  glBlitFramebuffer(0, 0, gpu.size.width, gpu.size.height, 0, 0, window.width, window.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cc
