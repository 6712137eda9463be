/*
 * Keeps pictures by name for one run and stamps each accepted one with a number from a counter
 * that outlives the run.
 */
#include "platform/render/texture_library.h"

#include <map>

#include "platform/core/log.h"
#include "platform/core/run_static.h"

namespace cc {
namespace {

struct Library {
  // The transparent comparison lets Find search by string view without building a string.
  std::map<std::string, TextureImage, std::less<>> images;
};

RunStatic<Library> library;
// Across runs too, so a renderer never takes a new picture for one it uploaded before.
std::uint64_t lastVersion = 0;

}  // namespace

bool TextureLibrary::Register(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  const bool sized = width > 0 && height > 0 && width <= kMaximumSide && height <= kMaximumSide;
  // A 2 x 2 picture needs exactly 16 bytes. The sides are checked first, so no negative value
  // reaches the unsigned product.
  if (!sized || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    Log::Error("Texture '" + name + "' refused: " + std::to_string(width) + " x " + std::to_string(height) +
               " does not match its " + std::to_string(rgba.size()) + " bytes");
    return false;
  }
  // A known name reuses its entry, so pointers Find gave out earlier in the run now show the new
  // picture.
  TextureImage& image = library->images[std::move(name)];
  image.width = width;
  image.height = height;
  image.rgba = std::move(rgba);
  image.version = ++lastVersion;
  return true;
}

const TextureImage* TextureLibrary::Find(std::string_view name) {
  auto found = library->images.find(name);
  return found == library->images.end() ? nullptr : &found->second;
}

}  // namespace cc
