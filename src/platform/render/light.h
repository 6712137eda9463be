#pragma once
// A light of the scene; switched with the component's enabled.

#include "platform/core/component.h"
#include "platform/base/math.h"

namespace cc {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
 public:
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  LightShadows shadows = LightShadows::None;

  // Kept in the list of lit lights (enabled_registry.h) while active and enabled.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
