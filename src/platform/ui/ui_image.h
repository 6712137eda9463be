#pragma once
// A flat UI picture: a sprite tinted with a colour, optionally filled only in part.

#include <memory>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/render/sprite.h"

namespace cc {

class Image : public Component {
 public:
  SpritePtr sprite;
  Color color = Color::White();
  bool raycastTarget = true;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = amount == amount ? Clamp01(amount) : fillAmount_; }

 private:
  float fillAmount_ = 1;
};

}  // namespace cc
