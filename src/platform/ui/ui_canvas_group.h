#pragma once
// Opacity and input switch of a whole panel and everything under it.

#include "platform/core/component.h"
#include "platform/base/math.h"

namespace cc {

class CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha == alpha ? Clamp01(alpha) : alpha_; }  // NaN keeps the old value

  bool interactable = true;    // controls under the group take input
  bool blocksRaycasts = true;  // the group catches touches at all
  bool ignoreParentGroups = false;

 private:
  float alpha_ = 1;
};

}  // namespace cc
