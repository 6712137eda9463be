#pragma once
// The render pipeline's settings: multisampling, render resolution scale, shadow distance and
// its switchable render features (ambient occlusion). Shared objects: the graphics settings and
// each quality level may point at one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

class RenderFeature {
 public:
  explicit RenderFeature(std::string name_ = {}, bool active = true) : name(std::move(name_)), isActive(active) {}
  std::string name;
  bool isActive = true;
};

class RenderPipelineSettings {
 public:
  static constexpr std::string_view kAmbientOcclusion = "ScreenSpaceAmbientOcclusion";
  static constexpr float kMinRenderScale = 0.1f;
  static constexpr float kMaxRenderScale = 2.0f;

  explicit RenderPipelineSettings(std::string name_ = "Pipeline") : name(std::move(name_)) {}

  std::string name;
  float shadowDistance = 50;
  std::vector<std::shared_ptr<RenderFeature>> features;

  // 1, 2, 4 or 8: other counts are taken down to the nearest of those (at least 1).
  int msaaSampleCount() const { return msaaSampleCount_; }
  void setMsaaSampleCount(int samples);
  // Kept within [kMinRenderScale, kMaxRenderScale]; NaN keeps the old value.
  float renderScale() const { return renderScale_; }
  void setRenderScale(float scale);

  std::shared_ptr<RenderFeature> FindFeature(std::string_view featureName) const;

 private:
  int msaaSampleCount_ = 1;
  float renderScale_ = 1;
};

using RenderPipelinePtr = std::shared_ptr<RenderPipelineSettings>;

}  // namespace cc
