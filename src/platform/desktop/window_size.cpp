/*
 * Takes the first plausible size among the requested one, the remembered one and a computed 16:9
 * default, and fits it to the work area.
 */
#include "platform/desktop/window_size.h"

#include <algorithm>

namespace cc {
namespace {

constexpr float kShareOfDisplay = 0.85f;

bool Plausible(WindowSize size) { return size.width > 0 && size.height > 0 && size.width <= 16384 && size.height <= 16384; }

// The upper bound is raised to the smallest window because std::clamp needs min <= max: an area
// 600 wide still gives 640.
WindowSize FitInto(WindowSize size, WindowSize area) {
  const int width = std::clamp(size.width, kSmallestWindow.width, std::max(area.width, kSmallestWindow.width));
  const int height = std::clamp(size.height, kSmallestWindow.height, std::max(area.height, kSmallestWindow.height));
  return {width, height};
}

}  // namespace

WindowSize ChooseWindowSize(std::optional<WindowSize> requested, std::optional<WindowSize> remembered,
                            std::optional<WindowSize> workArea) {
  const WindowSize area = workArea && Plausible(*workArea) ? *workArea : WindowSize{1280, 720};
  if (requested && Plausible(*requested)) return FitInto(*requested, area);
  if (remembered && Plausible(*remembered)) return FitInto(*remembered, area);
  // 16:9 inside the given share of the display, whichever side limits it.
  const float maxWidth = static_cast<float>(area.width) * kShareOfDisplay;
  const float maxHeight = static_cast<float>(area.height) * kShareOfDisplay;
  // A 1920 x 1000 area allows 1632 x 850; the height limits, so the width becomes 1511.
  const float width = std::min(maxWidth, maxHeight * 16.0f / 9.0f);
  return FitInto({static_cast<int>(width), static_cast<int>(width * 9.0f / 16.0f)}, area);
}

}  // namespace cc
