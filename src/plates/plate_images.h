#pragma once
// The plate's pictures, drawn once per run from the bundled font: the ten digits, the 26 Latin
// letters, the smaller region digits and the "UZ" mark, black on white, plus a plain white cell
// for plate faces. Without the font every cell falls back to a plain white picture.

#include <vector>

#include "platform/render/sprite.h"

namespace cc {

struct PlateImages {
  std::vector<SpritePtr> digits;        // by value 0 to 9
  std::vector<SpritePtr> letters;       // by value 0 to 25: A to Z
  std::vector<SpritePtr> regionDigits;  // by value 0 to 9
  SpritePtr countryMark;
  SpritePtr plain;  // a white cell one plate unit square, tinted by its renderer

  static const PlateImages& Get();
};

}  // namespace cc
