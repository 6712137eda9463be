#pragma once
// Graphics quality of the run: the named quality levels and the current one, vertical sync, and
// which render pipeline settings are in force. By default the graphics settings hold one
// pipeline (multisampling off, render scale 1, ambient occlusion on) and no level has its own.
// Each level also says how the sun's shadows are drawn, whether ambient occlusion may be and
// whether surfaces get their painted detail and glossy parts their highlights: "Low" draws
// plain, matte surfaces with only the cheap contact shadows under cars, "Medium" adds the detail and a hard shadow map, "High" a finer,
// soft one with ambient occlusion. Everything here starts fresh with every engine run.

#include <string>
#include <vector>

#include "platform/render/render_pipeline.h"

namespace cc {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualityLevelSettings {
  ShadowQuality shadows = ShadowQuality::All;
  int shadowResolution = 1024;   // texels along a side of the sun's shadow map, 256 to 4096
  bool ambientOcclusion = true;  // allowed at this level; the pipeline's feature switches it
  bool surfaceDetail = true;     // lane markings, paving, windows and floor tiles drawn on surfaces
  bool specular = true;          // the sun's highlight and the sky's reflection on glossy parts
};

class QualitySettings {
 public:
  static const std::vector<std::string>& names();
  static void SetNames(std::vector<std::string> names);  // scene/project set-up; keeps the level in range

  static int GetQualityLevel();
  // A level out of range is refused with a warning.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

  // What a level draws; levels without their own settings take Low's, Medium's or High's by
  // their place (first, second, third and later).
  static QualityLevelSettings GetLevelSettings(int level);
  static void SetLevelSettings(int level, QualityLevelSettings settings);  // resolution kept in range
  static QualityLevelSettings current() { return GetLevelSettings(GetQualityLevel()); }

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
