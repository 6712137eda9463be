/*
 * Averages the frame rate over stretches of at least half a second and writes it, with the current
 * draw figures, as one line. Start reads the setting once; when it is off, it hides the label and
 * disables this component.
 */
#include "presentation/frame_counter_view.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/core/game_object.h"
#include "platform/core/settings.h"
#include "platform/core/time.h"
#include "platform/render/frame_draw_stats.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_text.h"

namespace cc {

std::string FrameCounterView::Line(float fps, const FrameDrawStats& stats) {
  // Rounding a NaN or an infinity has no defined result, so such a rate reads 0.
  const long shownFps = std::isfinite(fps) ? std::lround(fps) : 0L;
  return Localization::FormatArguments(
      Localization::GetString("hud", "hud.frameCounter"),
      {FormatNumber(shownFps, "N0"), FormatNumber(stats.drawCalls, "N0"), FormatNumber(stats.triangles, "N0"),
       FormatNumber(stats.piecesOutOfView, "N0"), FormatNumber(stats.shadowMapUpdates, "N0")});
}

void FrameCounterView::Start() {
  const bool on = Settings::Flag(kSetting, false);
  if (Text* text = label.get()) text->gameObject().SetActive(on);
  setEnabled(on);
}

void FrameCounterView::Update() {
  ++frames_;
  // Unscaled time keeps the rate true when game time is slowed or paused. 31 frames in 0.5 seconds
  // give 62.
  seconds_ += Time::unscaledDeltaTime();
  if (seconds_ < kRefreshSeconds) return;
  if (Text* text = label.get()) text->text = Line(static_cast<float>(frames_) / seconds_, FrameDrawStats::Current());
  frames_ = 0;
  seconds_ = 0;
}

}  // namespace cc
