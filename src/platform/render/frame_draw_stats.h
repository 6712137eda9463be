#pragma once
// What the last drawn frame cost the graphics: draw calls, triangles, pieces left out because
// the camera could not see them, and whether the sun's shadow map was drawn again. The window's
// renderer writes it each frame; the on-screen frame counter reads it.

#include <cstdint>

namespace cc {

struct FrameDrawStats {
  int drawCalls = 0;
  std::int64_t triangles = 0;
  int piecesDrawn = 0;
  int piecesOutOfView = 0;  // left out by the view's bounds
  int shadowMapUpdates = 0;
  int framesDrawn = 0;  // frames drawn this run, counting this one

  static FrameDrawStats& Current();  // the frame being drawn, then the last one drawn
};

}  // namespace cc
