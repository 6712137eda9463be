/*
 * Draws enabled sprite renderers as tinted quads that share one shader program and one six-vertex
 * buffer. Create links the program and fills the buffer, and hands out a pass only when linking
 * succeeded. Draw then sets uniforms for each sprite and gets its texture from a cache in Gpu,
 * which is keyed by bitmap address and swept at the start of each Draw. Gpu owns the GL names, so
 * the GL context must be current for Create, for Draw and when the pass is destroyed.
 */
#include "platform/desktop/sprite_pass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <map>
#include <vector>

#include "platform/core/enabled_registry.h"
#include "platform/core/engine.h"
#include "platform/desktop/gl_program.h"
#include "platform/render/sprite_renderer.h"
#include "platform/desktop/internal/gl_draw.h"

namespace cc {
namespace {

// Corners run from -0.5 to 0.5, so adding 0.5 gives texture coordinates from 0 to 1. Without a
// flip, v is 1 - uv.y: the top edge samples v = 0, the first row uploaded, so bitmaps are shown
// with their first row on top.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec2 uSize;
uniform vec2 uFlip;
out vec2 vUv;
void main() {
  vec2 uv = aCorner + 0.5;
  vUv = vec2(mix(uv.x, 1.0 - uv.x, uFlip.x), mix(1.0 - uv.y, uv.y, uFlip.y));
  gl_Position = uViewProjection * uModel * vec4(aCorner * uSize, 0.0, 1.0);
}
)";

// An untextured sprite samples as white and shows its plain colour. Discarded pixels write no
// depth either: a picture alpha of 0.5 times a colour alpha of 0.03 gives 0.015 and is dropped.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
uniform bool uTextured;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 picture = uTextured ? texture(uPicture, vUv) : vec4(1.0);
  fragColor = picture * uColor;
  if (fragColor.a < 0.02) discard;
}
)";

struct Texture {
  // Weak, so the cache does not keep a picture alive; its expiry tells DropUnused to delete the
  // texture.
  std::weak_ptr<const Bitmap> bitmap;
  GLuint name = 0;
};

}  // namespace

struct SpritePass::Gpu {
  GLuint program = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  std::map<const Bitmap*, Texture> textures;

  // Zero names are skipped, so a Gpu that Create gives up on after a failed link can be destroyed
  // too.
  ~Gpu() {
    for (auto& [key, texture] : textures) glDeleteTextures(1, &texture.name);
    if (vbo != 0) glDeleteBuffers(1, &vbo);
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (program != 0) glDeleteProgram(program);
  }

  // Needs a non-null bitmap whose byte count matches its size, which Draw checks first. A cache
  // hit returns the name without binding it, so the caller must bind the result.
  GLuint TextureFor(const BitmapPtr& bitmap) {
    auto found = textures.find(bitmap.get());
    // The address may be reused by a new picture once the old one is gone.
    if (found != textures.end() && found->second.bitmap.lock() == bitmap) return found->second.name;
    if (found != textures.end()) {
      // Delete the GL texture before erasing the entry, since the entry holds its only name.
      glDeleteTextures(1, &found->second.name);
      textures.erase(found);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap->rgba.data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending the opposite edge into the quad's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures[bitmap.get()] = {bitmap, name};
    return name;
  }

  void DropUnused() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.bitmap.expired()) {
        glDeleteTextures(1, &it->second.name);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

std::unique_ptr<SpritePass> SpritePass::Create(std::string& error) {
  auto gpu = std::make_unique<Gpu>();
  gpu->program = LinkProgram(kVertex, kFragment, error);
  if (gpu->program == 0) {
    error = "sprite shader: " + error;
    return nullptr;
  }
  // Two triangles centred on the origin, so the sprite scales and turns about its middle.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &gpu->vao);
  glGenBuffers(1, &gpu->vbo);
  glBindVertexArray(gpu->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array records this layout together with the bound buffer, so Draw only has to bind
  // the vertex array.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return std::unique_ptr<SpritePass>(new SpritePass(std::move(gpu)));
}

SpritePass::SpritePass(std::unique_ptr<Gpu> gpu) : gpu_(std::move(gpu)) {}
SpritePass::~SpritePass() = default;

void SpritePass::Draw(const SceneView& view) {
  const auto& sprites = EnabledRegistry<SpriteRenderer>::Members();
  // Runs before the early return, so textures of vanished pictures are freed even when no sprite
  // is left.
  gpu_->DropUnused();
  if (sprites.empty()) return;
  const GLuint program = gpu_->program;
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniform1i(glGetUniformLocation(program, "uPicture"), 0);
  const GLint modelAt = glGetUniformLocation(program, "uModel");
  const GLint sizeAt = glGetUniformLocation(program, "uSize");
  const GLint flipAt = glGetUniformLocation(program, "uFlip");
  const GLint texturedAt = glGetUniformLocation(program, "uTextured");
  const GLint colorAt = glGetUniformLocation(program, "uColor");
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(gpu_->vao);
  for (const SpriteRenderer* renderer : sprites) {
    if (!renderer->isActiveAndEnabled() || renderer->sprite == nullptr) continue;
    const Sprite& sprite = *renderer->sprite;
    // A zero or negative density falls back to 100: a sprite 200 pixels wide is then 2 units wide.
    const float perUnit = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
    // The upload reads width * height * 4 bytes, so a 64 x 32 picture must hold exactly 8192; a
    // mismatch draws as flat colour instead of reading past the data. Widening before multiplying
    // avoids int overflow.
    const bool textured = sprite.bitmap != nullptr && sprite.bitmap->width > 0 && sprite.bitmap->height > 0 &&
                          sprite.bitmap->rgba.size() ==
                              static_cast<std::size_t>(sprite.bitmap->width) * static_cast<std::size_t>(sprite.bitmap->height) * 4;
    if (textured) glBindTexture(GL_TEXTURE_2D, gpu_->TextureFor(sprite.bitmap));
    const Matrix4 model = ModelMatrix(renderer->transform());
    glUniformMatrix4fv(modelAt, 1, GL_FALSE, model.m.data());
    glUniform2f(sizeAt, sprite.size.x / perUnit, sprite.size.y / perUnit);
    glUniform2f(flipAt, renderer->flipX ? 1.0f : 0.0f, renderer->flipY ? 1.0f : 0.0f);
    glUniform1i(texturedAt, textured ? 1 : 0);
    glUniform4f(colorAt, renderer->color.r, renderer->color.g, renderer->color.b, renderer->color.a);
    DrawTriangles(6);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace cc
