/*
 * Turns engine progress into a bar position and a percentage: 0.45 shows as 0.5 and "50%", 0.9 or
 * more as 1 and "100%".
 */
#include "shell/load_progress_display.h"

#include "platform/base/math.h"
#include "platform/base/text.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace cc {

float ShownLoadProgress(float loadProgress) { return Clamp01(loadProgress / 0.9f); }

void ShowLoadProgress(const Ref<Slider>& bar, const Ref<Text>& text, float shown) {
  if (bar) bar->setValue(shown);
  if (text) text->text = FormatNumber(static_cast<double>(shown) * 100.0, "F0") + "%";
}

}  // namespace cc
