/*
 * Combines the pipeline, the quality level and the sun into one set of switches for the frame.
 * Without a pipeline the defaults for samples, scale and shadow distance stand, and ambient
 * occlusion stays off.
 */
#include "platform/desktop/render_features.h"

#include <cmath>

#include "platform/render/quality_settings.h"

namespace cc {

RenderFeatures ChooseRenderFeatures(const Light* sun) {
  RenderFeatures features;
  const RenderPipelinePtr pipeline = GraphicsSettings::currentRenderPipeline();
  const QualityLevelSettings level = QualitySettings::current();
  if (pipeline != nullptr) {
    features.samples = pipeline->msaaSampleCount();
    features.renderScale = pipeline->renderScale();
    // A distance that is not finite becomes 0, which switches the shadow map off below.
    features.shadowDistance = std::isfinite(pipeline->shadowDistance) ? pipeline->shadowDistance : 0.0f;
    const auto ao = pipeline->FindFeature(RenderPipelineSettings::kAmbientOcclusion);
    features.ambientOcclusion = level.ambientOcclusion && ao != nullptr && ao->isActive;
  }
  const bool sunCasts = sun != nullptr && sun->type == LightType::Directional && sun->shadows != LightShadows::None;
  features.shadowMap = sunCasts && level.shadows != ShadowQuality::Disable && features.shadowDistance > 0;
  // Reading `sun` here relies on `shadowMap` being true only when there is a sun.
  features.softShadows = features.shadowMap && level.shadows == ShadowQuality::All && sun->shadows == LightShadows::Soft;
  features.shadowResolution = level.shadowResolution;
  features.surfaceDetail = level.surfaceDetail;
  features.specular = level.specular;
  // A sun whose own shadows are off gets neither map nor patches.
  features.contactShadows = sunCasts && !features.shadowMap;
  return features;
}

}  // namespace cc
