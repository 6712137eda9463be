#pragma once
// Which size the game's window opens at: the one asked for on the command line, else the one
// the player left it at, else a 16:9 window filling most of the display; never larger than
// the display's work area and never smaller than the smallest playable size.

#include <optional>

namespace cc {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(WindowSize a, WindowSize b) { return a.width == b.width && a.height == b.height; }
};

inline constexpr WindowSize kSmallestWindow{640, 360};

// `workArea` is the display without its panels (none when unknown: 1280 x 720 is taken).
WindowSize ChooseWindowSize(std::optional<WindowSize> requested, std::optional<WindowSize> remembered,
                            std::optional<WindowSize> workArea);

}  // namespace cc
