/*
 * Draws scene depth from the sun into two textures of equal size, a kept layer and a per-frame
 * map. BeginStill comes first: it allocates both, stores the sun's matrices and binds the kept
 * layer. BeginFrame then copies that layer and binds the frame's map with the stored matrix, so
 * the two cannot disagree about the sun. DrawCasters follows either one, and End closes the pass.
 * The lit pass reads the frame's map, so BeginStill alone does not update what is seen.
 */
#include "platform/desktop/shadow_map.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/gl_program.h"
#include "platform/desktop/internal/gl_draw.h"

namespace cc {
namespace {

// Each caster's pose comes with its instance (instance_buffer.h), so casters of one shape are
// one draw.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace

Matrix4 SunViewProjection(Vector3 sunDirection, Vector3 focus, float radius, int resolution) {
  Vector3 forward = sunDirection.SqrMagnitude() > 1e-8f ? sunDirection.Normalized() : Vector3{0, -1, 0};
  // A sun nearly straight up or down is almost parallel to the usual up axis, and their cross
  // product would shrink towards zero, so another axis stands in.
  const Vector3 worldUp = std::fabs(forward.y) > 0.99f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  const Vector3 right = Vector3::Cross(worldUp, forward).Normalized();
  const Vector3 up = Vector3::Cross(forward, right);
  radius = std::max(radius, 1.0f);
  // Whole texels across the map, so the same world point lands on the same texel every frame.
  const float texel = 2 * radius / static_cast<float>(std::max(resolution, 1));
  // With radius 100 and resolution 2000 a texel is 0.1 m, so a focus 12.34 m along this axis snaps
  // to 12.3.
  const float x = std::floor(Vector3::Dot(focus, right) / texel) * texel;
  const float y = std::floor(Vector3::Dot(focus, up) / texel) * texel;
  const float along = Vector3::Dot(focus, forward);
  const Vector3 centre = right * x + up * y + forward * along;
  const float depth = radius * 4;  // room for tall buildings in front of and behind the focus
  const Vector3 eye = centre - forward * (depth / 2);

  Matrix4 view = Matrix4::Identity();
  const Vector3 rows[3] = {right, up, -forward};
  for (int row = 0; row < 3; ++row) {
    view.at(row, 0) = rows[row].x;
    view.at(row, 1) = rows[row].y;
    view.at(row, 2) = rows[row].z;
    view.at(row, 3) = -Vector3::Dot(rows[row], eye);
  }
  Matrix4 projection = Matrix4::Identity();
  projection.at(0, 0) = 1 / radius;
  projection.at(1, 1) = 1 / radius;
  // Depth runs from -1 at the eye to 1 at `depth` metres ahead; the focus, half of that away,
  // lands on 0.
  projection.at(2, 2) = -2 / depth;
  projection.at(2, 3) = -1;
  return projection * view;
}

std::unique_ptr<ShadowMap> ShadowMap::Create(std::string& error) {
  std::unique_ptr<ShadowMap> map(new ShadowMap());
  map->program_ = LinkProgram(kDepthVertex, kDepthFragment, error);
  if (map->program_ == 0) return nullptr;
  map->viewProjectionAt_ = glGetUniformLocation(map->program_, "uViewProjection");
  return map;
}

ShadowMap::~ShadowMap() {
  const unsigned framebuffers[2] = {framebuffer_, stillFramebuffer_};
  const unsigned textures[2] = {depth_, stillDepth_};
  // Names still 0 are ignored by these calls, so a map whose program failed to link can be
  // destroyed too.
  glDeleteFramebuffers(2, framebuffers);
  glDeleteTextures(2, textures);
  if (program_ != 0) glDeleteProgram(program_);
}

namespace {

// A depth texture the lit pass can compare against, and a framebuffer drawing into it.
bool MakeDepthTarget(unsigned& framebuffer, unsigned& depth, int resolution) {
  if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
  if (depth == 0) glGenTextures(1, &depth);
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float lit[4] = {1, 1, 1, 1};  // outside the map nothing is shadowed
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
  // Makes a lookup return the result of the comparison instead of the depth, as the lit pass's
  // sampler2DShadow needs; linear filtering then blends neighbouring results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  // There is no colour attachment, so colour drawing and reading are turned off for the
  // framebuffer to count as complete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool ShadowMap::Allocate(int resolution) {
  if (resolution == resolution_) return true;
  // Stays 0 if either target fails, so BeginFrame refuses to run and the next BeginStill tries
  // again.
  resolution_ = 0;
  if (!MakeDepthTarget(framebuffer_, depth_, resolution) || !MakeDepthTarget(stillFramebuffer_, stillDepth_, resolution))
    return false;
  resolution_ = resolution;
  return true;
}

void ShadowMap::Bind(unsigned framebuffer, const Matrix4& sunViewProjection, bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, resolution_, resolution_);
  // The clear obeys the depth mask, so depth writes have to be on when this is called.
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the sun, more on steep slopes, so that lit surfaces do not
  // shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, sunViewProjection.m.data());
}

bool ShadowMap::BeginStill(int resolution, const Matrix4& sunViewProjection) {
  if (!Allocate(std::clamp(resolution, 256, 4096))) return false;
  sunViewProjection_ = sunViewProjection;
  Matrix4 toTexture = Matrix4::Identity();  // clip space [-1, 1] to texture space [0, 1]
  // Halves and shifts each axis: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
  for (int i = 0; i < 3; ++i) {
    toTexture.at(i, i) = 0.5f;
    toTexture.at(i, 3) = 0.5f;
  }
  worldToMap_ = toTexture * sunViewProjection;
  Bind(stillFramebuffer_, sunViewProjection, true);
  return true;
}

bool ShadowMap::BeginFrame(int resolution) {
  // Compares the clamped size, as BeginStill allocated it: a request for 8192 matches a 4096
  // layer.
  if (resolution_ == 0 || std::clamp(resolution, 256, 4096) != resolution_) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  // A depth blit needs matching formats and nearest filtering; both textures come from
  // MakeDepthTarget, so the formats agree.
  glBlitFramebuffer(0, 0, resolution_, resolution_, 0, 0, resolution_, resolution_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  // Clearing here would wipe the still casters just copied in.
  Bind(framebuffer_, sunViewProjection_, false);
  return true;
}

void ShadowMap::DrawCasters(int cornerCount, int casters) { DrawIndexedTrianglesInstanced(cornerCount, casters); }

// The map's framebuffer, viewport and program stay bound, so the caller sets its own before
// drawing the scene.
void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

}  // namespace cc
