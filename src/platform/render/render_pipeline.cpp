/*
 * Brings sample counts and render scale to supported values as they are set, and looks up features
 * by name.
 */
#include "platform/render/render_pipeline.h"

#include <cmath>

#include "platform/base/math.h"

namespace cc {

void RenderPipelineSettings::setMsaaSampleCount(int samples) {
  // 7 gives 4, 3 gives 2, and 0 or less gives 1.
  msaaSampleCount_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
}

void RenderPipelineSettings::setRenderScale(float scale) {
  if (std::isnan(scale)) return;
  renderScale_ = Clamp(scale, kMinRenderScale, kMaxRenderScale);
}

std::shared_ptr<RenderFeature> RenderPipelineSettings::FindFeature(std::string_view featureName) const {
  // Null entries are skipped, and the first match wins.
  for (const auto& feature : features)
    if (feature != nullptr && feature->name == featureName) return feature;
  return nullptr;
}

}  // namespace cc
