#pragma once
// What the 3D renderer draws this frame, chosen from the rendering models the game sets: the
// pipeline in force (multisampling, render scale, shadow distance, the ambient occlusion
// feature), the quality level (shadow map kind and size, whether ambient occlusion is allowed)
// and the sun's own shadow switch.

#include "platform/render/light.h"

namespace cc {

struct RenderFeatures {
  int samples = 1;
  float renderScale = 1;
  bool shadowMap = false;       // the sun's shadow map
  bool softShadows = false;     // filtered over several texels
  int shadowResolution = 1024;
  float shadowDistance = 50;    // metres from the camera that the shadow map covers
  bool contactShadows = false;  // the cheap dark patches under cars, where there is no shadow map
  bool ambientOcclusion = false;
  bool surfaceDetail = true;    // patterns on roads, pavements, buildings and floors
  bool specular = true;         // highlights and reflections on glossy parts
};

// `sun` may be none (no shadows at all).
RenderFeatures ChooseRenderFeatures(const Light* sun);

}  // namespace cc
