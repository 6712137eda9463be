#pragma once
// A picture held in memory: RGBA pixels, 8 bits per channel, rows from the top.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/math.h"

namespace cc {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  static std::shared_ptr<Bitmap> Filled(int width, int height, Color color);
  Color Pixel(int x, int y) const;  // clear outside the picture
  void SetPixel(int x, int y, Color color);
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace cc
