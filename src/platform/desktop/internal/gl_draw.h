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

// The same through the bound corner indices (unsigned ints), once or `instances` times.
inline void DrawIndexedTriangles(GLsizei cornerCount) {
  glDrawElements(GL_TRIANGLES, cornerCount, GL_UNSIGNED_INT, nullptr);
  FrameDrawStats& stats = FrameDrawStats::Current();
  ++stats.drawCalls;
  stats.triangles += cornerCount / 3;
}

inline void DrawIndexedTrianglesInstanced(GLsizei cornerCount, GLsizei instances) {
  glDrawElementsInstanced(GL_TRIANGLES, cornerCount, GL_UNSIGNED_INT, nullptr, instances);
  FrameDrawStats& stats = FrameDrawStats::Current();
  ++stats.drawCalls;
  stats.triangles += static_cast<std::int64_t>(cornerCount / 3) * instances;
}

}  // namespace cc
