/*
 * Holds the run's quality levels, vertical sync count and render pipelines in one per-run state
 * object that the accessors read and write. Level settings and level pipelines sit in maps keyed
 * by level number, and a missing settings entry falls back to built-in values. A missing pipeline
 * gives none from the quality side; only the graphics side then turns to the default pipeline.
 */
#include "platform/render/quality_settings.h"

#include <map>

#include "platform/core/log.h"
#include "platform/base/math.h"
#include "platform/core/run_static.h"

namespace cc {
namespace {

RenderPipelinePtr MakeDefaultPipeline() {
  auto pipeline = std::make_shared<RenderPipelineSettings>("GamePipeline");
  pipeline->features.push_back(std::make_shared<RenderFeature>(std::string(RenderPipelineSettings::kAmbientOcclusion)));
  return pipeline;
}

struct QualityState {
  std::vector<std::string> names{"Low", "Medium", "High"};
  int level = 2;
  int vSyncCount = 1;
  // Keyed by position, not by name, so renaming or reordering the levels leaves these entries, and
  // those of levelSettings, at their numbers.
  std::map<int, RenderPipelinePtr> levelPipelines;
  std::map<int, QualityLevelSettings> levelSettings;
  RenderPipelinePtr defaultPipeline = MakeDefaultPipeline();
};

RunStatic<QualityState> state;

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return state->names; }

void QualitySettings::SetNames(std::vector<std::string> names) {
  QualityState& s = state.Get();
  s.names = std::move(names);
  // With level 2 and two new names the level becomes 1. An empty list is handled apart because the
  // upper bound would be -1.
  s.level = s.names.empty() ? 0 : Clamp(s.level, 0, static_cast<int>(s.names.size()) - 1);
}

int QualitySettings::GetQualityLevel() { return state->level; }

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
  QualityState& s = state.Get();
  if (level < 0 || level >= static_cast<int>(s.names.size())) {
    Log::Warning("QualitySettings: no quality level " + std::to_string(level));
    return;
  }
  s.level = level;
}

QualityLevelSettings QualitySettings::GetLevelSettings(int level) {
  auto found = state->levelSettings.find(level);
  if (found != state->levelSettings.end()) return found->second;
  // Built-in values apply only without a stored entry; a stored one replaces all five fields at
  // once.
  if (level <= 0) return {ShadowQuality::Disable, 1024, false, false, false};
  if (level == 1) return {ShadowQuality::HardOnly, 768, false, true, true};
  return {ShadowQuality::All, 1024, true, true, true};
}

void QualitySettings::SetLevelSettings(int level, QualityLevelSettings settings) {
  settings.shadowResolution = Clamp(settings.shadowResolution, 256, 4096);
  state->levelSettings[level] = settings;
}

int QualitySettings::vSyncCount() { return state->vSyncCount; }

void QualitySettings::setVSyncCount(int count) { state->vSyncCount = Clamp(count, 0, 4); }

RenderPipelinePtr QualitySettings::renderPipeline() { return GetRenderPipelineAt(state->level); }

RenderPipelinePtr QualitySettings::GetRenderPipelineAt(int level) {
  auto& pipelines = state->levelPipelines;
  auto found = pipelines.find(level);
  // A stored null and an absent entry look the same to callers, so setting null hands the level
  // back to the default pipeline in currentRenderPipeline.
  return found != pipelines.end() ? found->second : nullptr;
}

void QualitySettings::SetRenderPipelineAt(int level, RenderPipelinePtr pipeline) {
  state->levelPipelines[level] = std::move(pipeline);
}

RenderPipelinePtr GraphicsSettings::defaultRenderPipeline() { return state->defaultPipeline; }

void GraphicsSettings::setDefaultRenderPipeline(RenderPipelinePtr pipeline) { state->defaultPipeline = std::move(pipeline); }

RenderPipelinePtr GraphicsSettings::currentRenderPipeline() {
  RenderPipelinePtr level = QualitySettings::renderPipeline();
  return level != nullptr ? level : state->defaultPipeline;
}

}  // namespace cc
