#pragma once
// Graphics quality of the run: the named quality levels and the current one, vertical sync, and
// which render pipeline settings are in force. By default the graphics settings hold one
// pipeline (multisampling off, render scale 1, ambient occlusion on) and no level has its own.
// Everything here starts fresh with every engine run.

#include <string>
#include <vector>

#include "platform/render/render_pipeline.h"

namespace cc {

class QualitySettings {
 public:
  static const std::vector<std::string>& names();
  static void SetNames(std::vector<std::string> names);  // scene/project set-up; keeps the level in range

  static int GetQualityLevel();
  // A level out of range is refused with a warning.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

  // 0 (off) to 4 frames per vertical blank.
  static int vSyncCount();
  static void setVSyncCount(int count);

  // The pipeline of the current level, or none when the level has no own pipeline.
  static RenderPipelinePtr renderPipeline();
  static RenderPipelinePtr GetRenderPipelineAt(int level);
  static void SetRenderPipelineAt(int level, RenderPipelinePtr pipeline);
};

class GraphicsSettings {
 public:
  static RenderPipelinePtr defaultRenderPipeline();
  static void setDefaultRenderPipeline(RenderPipelinePtr pipeline);
  // What draws now: the current quality level's pipeline, else the default one (may be none).
  static RenderPipelinePtr currentRenderPipeline();
};

}  // namespace cc
