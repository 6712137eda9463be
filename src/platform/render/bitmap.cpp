/*
 * Converts between float colours and the byte buffer of a bitmap. Filled sizes the buffer, and
 * Pixel and SetPixel find a pixel in it by the same offset, so width, height and rgba must change
 * together.
 */
#include "platform/render/bitmap.h"

#include <algorithm>
#include <cmath>

namespace cc {
namespace {

// Clamped before scaling, since a value above 1 would not fit the byte; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

std::shared_ptr<Bitmap> Bitmap::Filled(int width, int height, Color color) {
  auto bitmap = std::make_shared<Bitmap>();
  // A negative size becomes 0, giving an empty bitmap whose every pixel is out of range.
  bitmap->width = std::max(width, 0);
  bitmap->height = std::max(height, 0);
  bitmap->rgba.resize(static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4);
  for (std::size_t i = 0; i < bitmap->rgba.size(); i += 4) {
    bitmap->rgba[i] = Channel(color.r);
    bitmap->rgba[i + 1] = Channel(color.g);
    bitmap->rgba[i + 2] = Channel(color.b);
    bitmap->rgba[i + 3] = Channel(color.a);
  }
  return bitmap;
}

Color Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // With width 10, pixel (3, 2) is number 23 and starts at byte 92.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

void Bitmap::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  rgba[at] = Channel(color.r);
  rgba[at + 1] = Channel(color.g);
  rgba[at + 2] = Channel(color.b);
  rgba[at + 3] = Channel(color.a);
}

}  // namespace cc
