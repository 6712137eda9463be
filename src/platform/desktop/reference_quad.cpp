/*
 * Draws one checkered texture over the whole window with a minimal shader. The constructor makes
 * the program, texture and vertex array; Draw uses them and does nothing if ok() is false. The
 * OpenGL context must be current in the constructor, Draw and the destructor alike.
 */
#include "platform/desktop/reference_quad.h"

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/desktop/gl_program.h"

namespace cc {
namespace {

// The corners come from the vertex number alone: 0 to 3 give (0,0), (2,0), (0,2), (2,2), so
// positions run from -1 to 3. The part inside the window, -1 to 1, sees uv from 0 to 1.
constexpr const char* kVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) * 2.0, (gl_VertexID & 2) * 1.0);
  uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() { colour = texture(picture, uv); }
)";

constexpr int kTextureSize = 256;

}  // namespace

struct ReferenceQuad::Impl {
  unsigned program = 0;
  GLuint texture = 0;
  GLuint vertexArray = 0;
};

ReferenceQuad::ReferenceQuad() : impl_(std::make_unique<Impl>()) {
  std::string error;
  impl_->program = LinkProgram(kVertex, kFragment, error);
  if (impl_->program == 0) {
    Log::Error("reference quad shader: " + error);
    // Texture and vertex array stay 0, which ok() reports and the destructor skips.
    return;
  }
  // A checker of two greys, so the sampler reads a real texture, not one colour.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4);
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      // Squares of 16 texels: at x = 20, y = 0 the sum is 1, giving 200; at x = 20, y = 20 it is
      // 2, giving 90.
      const unsigned char grey = ((x / 16 + y / 16) % 2) != 0 ? 200 : 90;
      unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kTextureSize + static_cast<std::size_t>(x)) * 4];
      p[0] = p[1] = p[2] = grey;
      p[3] = 255;
    }
  glGenTextures(1, &impl_->texture);
  glBindTexture(GL_TEXTURE_2D, impl_->texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Needed because the default filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Holds no attributes, but a core profile context refuses to draw without a bound vertex array.
  glGenVertexArrays(1, &impl_->vertexArray);
}

ReferenceQuad::~ReferenceQuad() {
  if (impl_->vertexArray != 0) glDeleteVertexArrays(1, &impl_->vertexArray);
  if (impl_->texture != 0) glDeleteTextures(1, &impl_->texture);
  if (impl_->program != 0) glDeleteProgram(impl_->program);
}

bool ReferenceQuad::ok() const { return impl_->program != 0 && impl_->texture != 0; }

// Leaves the viewport changed and depth test and blending off, so a later pass must set what it
// needs.
void ReferenceQuad::Draw(int width, int height) const {
  if (!ok()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(impl_->program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, impl_->texture);
  glUniform1i(glGetUniformLocation(impl_->program, "picture"), 0);
  glBindVertexArray(impl_->vertexArray);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace cc
