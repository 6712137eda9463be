#pragma once
// The picture tests' window on the virtual display: frames stepped with its events, and a frame
// drawn, saved as a PNG (in $CC_PICTURE_DIR when that is set, to look at) and read back.

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/math.h"
#include "platform/desktop/desktop_window.h"
#include "platform/testing/engine_harness.h"

namespace cc::test {

inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 720;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The pixel's channels at a window position, clamped to the picture.
  const unsigned char* Pixel(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1), py = std::clamp(static_cast<int>(y), 0, height - 1);
    return &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
  }
  // Brightness of the pixel at a window position; none outside the picture.
  std::optional<float> Luminance(Vector2 at) const {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (x < 1 || y < 1 || x >= width - 1 || y >= height - 1) return std::nullopt;
    const unsigned char* p = Pixel(at.x, at.y);
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
  }
};

// A window of the pictures' size, or none where there is no display.
inline DesktopWindow* OpenPictureWindow() {
  DesktopWindowOptions options;
  options.width = kPictureWidth;
  options.height = kPictureHeight;
  options.openLinks = false;
  auto opened = DesktopWindow::Open(options);
  return opened ? std::move(opened.value()).release() : nullptr;
}

inline void PictureFrames(DesktopWindow& window, EngineHarness& h, int count) {
  for (int i = 0; i < count; ++i) {
    window.PollEvents(h.engine());
    h.Step(EngineHarness::kFrame);
  }
}

inline Picture DrawPicture(DesktopWindow& window, EngineHarness& h, const std::filesystem::path& folder, const std::string& name) {
  window.Render(h.engine());
  const char* keep = std::getenv("CC_PICTURE_DIR");
  const auto file = (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : folder) / (name + ".png");
  std::string error;
  EXPECT_TRUE(window.SaveScreenshot(file, error)) << error;
  window.SwapBuffers();
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
  if (pixels != nullptr) {
    picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
  }
  return picture;
}

}  // namespace cc::test
