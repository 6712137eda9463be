#pragma once
// The screen (window) the game draws into, in pixels. The window backend sets it; headless runs
// use 1280 x 720.

namespace cc {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetResolution(int width, int height);
};

}  // namespace cc
