#pragma once
// Draws a short text into a picture with the game's bundled font (DejaVu Sans Bold, else
// DejaVu Sans): ink on paper, centred in the picture and scaled to fill its height.

#include <string_view>

#include "platform/base/math.h"
#include "platform/base/result.h"
#include "platform/render/bitmap.h"

namespace cc {

struct TextBitmapStyle {
  int width = 64;
  int height = 96;
  Color ink = Color::Black();
  Color paper = Color::White();
  float fill = 0.86f;  // share of the height the capital letters take
};

// Fails when the font cannot be read or the text has no glyph the font draws.
[[nodiscard]] Result<BitmapPtr> RenderTextBitmap(std::string_view utf8, const TextBitmapStyle& style = {});

}  // namespace cc
