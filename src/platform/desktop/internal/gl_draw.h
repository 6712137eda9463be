#pragma once
// Every triangle draw of the window's renderers goes through here, so each frame's draw calls
// and triangles are counted for the frame counter.

#include <epoxy/gl.h>

#include "platform/render/frame_draw_stats.h"

namespace cc {

inline void DrawTriangles(GLsizei vertexCount) {
  glDrawArrays(GL_TRIANGLES, 0, vertexCount);
  FrameDrawStats& stats = FrameDrawStats::Current();
  ++stats.drawCalls;
  stats.triangles += vertexCount / 3;
}

// One draw of `instances` copies of a triangle list.
inline void DrawTrianglesInstanced(GLsizei vertexCount, GLsizei instances) {
  glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount, instances);
  FrameDrawStats& stats = FrameDrawStats::Current();
  ++stats.drawCalls;
  stats.triangles += static_cast<std::int64_t>(vertexCount / 3) * instances;
}

}  // namespace cc
