/*
 * Keeps the counters in a RunStatic and hands out a reference.
 */
#include "platform/render/frame_draw_stats.h"

#include "platform/core/run_static.h"

namespace cc {

FrameDrawStats& FrameDrawStats::Current() {
  static RunStatic<FrameDrawStats> stats;
  return stats.Get();
}

}  // namespace cc
