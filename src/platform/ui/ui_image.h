#pragma once
// A flat UI picture: a sprite tinted with a colour, optionally filled only in part, or a shape
// drawn in its box: a filled convex outline (a marker arrow) or an open line (a route), turned
// about the box's centre.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/render/sprite.h"

namespace cc {

class Image : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool raycastTarget = true;

  // Drawn instead of the whole box when set: points in the box, (0, 0) its lower-left corner and
  // (1, 1) its upper-right; a filled convex outline, or with lineWidth > 0 an open line that
  // many pixels wide (at the canvas's scale).
  std::vector<Vector2> points;
  float lineWidth = 0;
  float rotation = 0;  // degrees, clockwise on screen, about the box's centre

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = amount == amount ? Clamp01(amount) : fillAmount_; }

 private:
  float fillAmount_ = 1;
};

}  // namespace cc
