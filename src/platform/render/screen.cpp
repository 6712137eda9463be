/*
 * Holds the screen's size and density for one run; the size changes as a pair.
 */
#include "platform/render/screen.h"

#include "platform/core/run_static.h"

namespace cc {
namespace {

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96;
};

RunStatic<ScreenState> state;

}  // namespace

int Screen::width() { return state->width; }
int Screen::height() { return state->height; }
float Screen::dpi() { return state->dpi; }

void Screen::SetResolution(int width, int height) {
  // One bad side refuses both, so the old size stays whole.
  if (width <= 0 || height <= 0) return;
  state->width = width;
  state->height = height;
}

}  // namespace cc
