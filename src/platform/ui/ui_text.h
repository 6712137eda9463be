#pragma once
// A UI text label.

#include <string>

#include "platform/core/component.h"
#include "platform/base/math.h"
#include "platform/render/text_anchor.h"

namespace cc {

class Text : public Component {
 public:
  std::string text;  // UTF-8
  Color color = Color::Black();
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace cc
