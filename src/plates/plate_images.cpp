/*
 * Draws the plate's digits, region digits, letters and country mark as text bitmaps, plus one
 * plain sprite for flat areas. The first call to Get draws them all, and later calls return the
 * same set. A picture's position in its list is the value it stands for.
 */
#include "plates/plate_images.h"

#include <string>

#include "platform/core/log.h"
#include "platform/render/text_bitmap.h"

namespace cc {
namespace {

constexpr float kPixelsPerUnit = 50;  // plate units: the digits stand about one unit apart

SpritePtr Picture(const std::string& name, const std::string& text, int width, int height, Color ink,
                  std::string& failure) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->size = {static_cast<float>(width), static_cast<float>(height)};
  sprite->pixelsPerUnit = kPixelsPerUnit;
  TextBitmapStyle style;
  style.width = width * 2;  // drawn at twice the cell size so the plate stays sharp up close
  style.height = height * 2;
  style.ink = ink;
  auto bitmap = RenderTextBitmap(text, style);
  // A failed drawing still returns a sized sprite without a bitmap, so the lists keep their length
  // and order. Only the first error is kept for the single warning in Draw.
  if (bitmap)
    sprite->bitmap = std::move(bitmap).value();
  else if (failure.empty())
    failure = bitmap.error();
  return sprite;
}

PlateImages Draw() {
  PlateImages images;
  std::string failure;
  for (int value = 0; value < 10; ++value) {
    const std::string digit = std::to_string(value);
    // At 50 pixels per unit, 48 by 76 makes a cell 0.96 by 1.52 plate units, narrower than the
    // spacing of about 1.1 between digits.
    images.digits.push_back(Picture("PlateDigit_" + digit, digit, 48, 76, Color::Black(), failure));
    images.regionDigits.push_back(Picture("PlateRegion_" + digit, digit, 36, 60, Color::Black(), failure));
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    images.letters.push_back(Picture(std::string("PlateLetter_") + letter, std::string(1, letter), 48, 76,
                                     Color::Black(), failure));
  images.countryMark = Picture("PlateCountry", "UZ", 40, 26, {0.05f, 0.25f, 0.65f, 1}, failure);
  auto plain = std::make_shared<Sprite>();
  plain->name = "PlatePlain";
  // Exactly one plate unit square, so the scale given to a plain cell is also its size in plate
  // units.
  plain->size = {kPixelsPerUnit, kPixelsPerUnit};
  plain->pixelsPerUnit = kPixelsPerUnit;
  images.plain = std::move(plain);
  if (!failure.empty()) Log::Warning("Plate pictures are plain cells: " + failure);
  return images;
}

}  // namespace

const PlateImages& PlateImages::Get() {
  static const PlateImages images = Draw();
  return images;
}

}  // namespace cc
