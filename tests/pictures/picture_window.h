#pragma once
// The window the picture tests draw in, on the virtual display: opened once per test suite
// (none without a display: the test skips), frames stepped with its events, and a drawn frame
// saved as a PNG (kept in $CC_PICTURE_DIR when that is set, to look at) and read back as pixels.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/desktop/desktop_window.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc::test {

inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 720;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // Brightness of the pixel at a window position; none outside the picture.
  std::optional<float> Luminance(Vector2 at) const {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (x < 1 || y < 1 || x >= width - 1 || y >= height - 1) return std::nullopt;
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
  }
};

// `Base` is ::testing::Test or a ::testing::TestWithParam.
template <class Base>
class WindowPictures : public Base {
 protected:
  static void SetUpTestSuite() {
    DesktopWindowOptions options;
    options.width = kPictureWidth;
    options.height = kPictureHeight;
    options.openLinks = false;
    options.remember = false;
    auto opened = DesktopWindow::Open(options);
    if (opened) window_ = std::move(opened.value()).release();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  void Frames(EngineHarness& h, int count) {
    for (int i = 0; i < count; ++i) {
      window_->PollEvents(h.engine());
      h.Step(EngineHarness::kFrame);
    }
  }

  Picture Draw(EngineHarness& h, const std::string& name) {
    window_->Render(h.engine());
    const char* keep = std::getenv("CC_PICTURE_DIR");
    const auto file = (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : dir_.path()) / (name + ".png");
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot(file, error)) << error;
    window_->SwapBuffers();
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels != nullptr) {
      picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
      stbi_image_free(pixels);
    }
    return picture;
  }

  static inline DesktopWindow* window_ = nullptr;
  TempDir dir_;
};

}  // namespace cc::test
