#pragma once
// A flat picture in the world (a licence plate cell, a billboard face).

#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace cc {

class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;

  // Kept in the drawn list of their kind (enabled_registry.h) while active and enabled.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
