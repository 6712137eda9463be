#pragma once
// A picture (or part of a texture) that UI images and sprite renderers show. Sprites are shared
// assets: many cells may show the same one.

#include <memory>
#include <string>

#include "platform/base/math.h"
#include "platform/render/bitmap.h"

namespace cc {

struct Sprite {
  std::string name;
  std::string texture;           // texture file or atlas name; empty for a plain colour cell
  Vector2 size{100, 100};        // pixels
  float pixelsPerUnit = 100;
  BitmapPtr bitmap;              // pixels made by the game itself; none: `texture` or a plain cell

  static std::shared_ptr<const Sprite> Create(std::string name, std::string texture = {}) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->texture = std::move(texture);
    return sprite;
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace cc
