#pragma once
// Text drawn in the 3D world (the nickname label above a car).

#include <string>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/render/text_anchor.h"

namespace cc {

class TextMesh : public Component {
 public:
  std::string text;  // UTF-8
  TextAnchor anchor = TextAnchor::UpperLeft;
  int fontSize = 0;  // 0: the font's own size
  float characterSize = 1;
  Color color = Color::White();

  // Kept in the drawn list of their kind (enabled_registry.h) while active and enabled.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cc
