#pragma once
// Pictures the game makes while it runs (advertisement boards, plate glyphs), kept by name:
// a material names one as its texture and the renderer draws it. Per engine run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top, four bytes a pixel
  std::uint64_t version = 0;       // grows with every registration, so a renderer can re-upload
};

class TextureLibrary {
 public:
  static constexpr int kMaximumSide = 4096;
  // Keeps the picture under its name, replacing one of the same name. A picture whose size is
  // out of range or does not match its pixels is refused with an error log.
  [[nodiscard]] static bool Register(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
  static const TextureImage* Find(std::string_view name);
};

}  // namespace cc
