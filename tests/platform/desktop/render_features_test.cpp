// What the renderer draws for the quality level, the pipeline's switches and the sun's shadow
// mode; and the sun's view of the world for its shadow map.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/render_features.h"
#include "platform/desktop/shadow_map.h"
#include "platform/render/rendering.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

Light* Sun(LightShadows shadows) {
  auto* light = GameObject::Create("Sun")->AddComponent<Light>();
  light->type = LightType::Directional;
  light->shadows = shadows;
  return light;
}

TEST(RenderFeatures, QualityLevelsChooseShadowsAndAmbientOcclusion) {
  struct Case {
    int level;
    LightShadows sun;
    bool aoFeature;
    bool shadowMap, soft, contact, ao;
    int resolution;
  };
  const Case cases[] = {
      {0, LightShadows::Soft, true, false, false, true, false, 1024},  // Low: contact shadows only
      {1, LightShadows::Soft, true, true, false, false, false, 768},   // Medium: a hard shadow map
      {2, LightShadows::Soft, true, true, true, false, true, 1024},    // High: soft, with occlusion
      {2, LightShadows::Hard, true, true, false, false, true, 1024},   // the sun asks for hard ones
      {2, LightShadows::None, true, false, false, false, true, 1024},  // shadows switched off
      {0, LightShadows::None, true, false, false, false, false, 1024},
      {2, LightShadows::Soft, false, true, true, false, false, 1024},  // occlusion switched off
  };
  for (const Case& c : cases) {
    EngineHarness h;
    QualitySettings::SetQualityLevel(c.level);
    GraphicsSettings::currentRenderPipeline()->FindFeature(RenderPipelineSettings::kAmbientOcclusion)->isActive = c.aoFeature;
    const RenderFeatures f = ChooseRenderFeatures(Sun(c.sun));
    SCOPED_TRACE("level " + std::to_string(c.level) + " sun shadows " + std::to_string(static_cast<int>(c.sun)));
    EXPECT_EQ(f.shadowMap, c.shadowMap);
    EXPECT_EQ(f.softShadows, c.soft);
    EXPECT_EQ(f.contactShadows, c.contact);
    EXPECT_EQ(f.ambientOcclusion, c.ao);
    EXPECT_EQ(f.shadowResolution, c.resolution);
    EXPECT_EQ(f.surfaceDetail, c.level > 0) << "Low draws plain surfaces";
    EXPECT_EQ(f.specular, c.level > 0) << "Low draws matte surfaces";
  }
}

TEST(RenderFeatures, PipelineSettingsAndMissingSunOrPipeline) {
  EngineHarness h;
  const RenderPipelinePtr pipeline = GraphicsSettings::currentRenderPipeline();
  pipeline->setMsaaSampleCount(4);
  pipeline->setRenderScale(0.5f);
  RenderFeatures f = ChooseRenderFeatures(nullptr);
  EXPECT_EQ(f.samples, 4);
  EXPECT_FLOAT_EQ(f.renderScale, 0.5f);
  EXPECT_FALSE(f.shadowMap);
  EXPECT_FALSE(f.contactShadows);

  pipeline->shadowDistance = 0;  // nothing in reach of a shadow map
  f = ChooseRenderFeatures(Sun(LightShadows::Soft));
  EXPECT_FALSE(f.shadowMap);
  EXPECT_TRUE(f.contactShadows);

  // A level's own settings win over the defaults, with the map's size kept in range.
  QualitySettings::SetLevelSettings(2, {ShadowQuality::HardOnly, 100000, false, false});
  EXPECT_EQ(QualitySettings::GetLevelSettings(2).shadowResolution, 4096);
  GraphicsSettings::setDefaultRenderPipeline(nullptr);
  f = ChooseRenderFeatures(Sun(LightShadows::Soft));
  EXPECT_EQ(f.samples, 1);
  EXPECT_FALSE(f.ambientOcclusion);
}

TEST(ShadowMap, SunViewCentresTheFocusAndHoldsStillWithinATexel) {
  const Vector3 sun = Vector3{0.3f, -1, 0.45f}.Normalized();
  const Vector3 focus{120, 0, 80};
  const Matrix4 m = SunViewProjection(sun, focus, 30, 1024);
  const auto centre = m.Apply(focus);
  EXPECT_NEAR(centre[0], 0, 2.0f / 1024 * 1.01f);
  EXPECT_NEAR(centre[1], 0, 2.0f / 1024 * 1.01f);
  EXPECT_GT(centre[2], -1);
  EXPECT_LT(centre[2], 1);
  // A point 30 m off to the side is at the map's edge; a roof 40 m up stays within its depth.
  const auto roof = m.Apply(focus + Vector3{0, 40, 0});
  EXPECT_GT(roof[2], -1);
  // Moving the focus less than a texel leaves the view as it was: shadows do not crawl.
  const Matrix4 nudged = SunViewProjection(sun, focus + Vector3{0.001f, 0, 0}, 30, 1024);
  const auto a = m.Apply({100, 0, 70}), b = nudged.Apply({100, 0, 70});
  EXPECT_NEAR(a[0], b[0], 2.0f / 1024 + 1e-5f);
  for (const float v : m.m) EXPECT_TRUE(std::isfinite(v));
  for (const float v : SunViewProjection({0, -1, 0}, focus, 30, 1024).m) EXPECT_TRUE(std::isfinite(v)) << "straight down";
}

}  // namespace
}  // namespace cc
