#include "shell/fps_counter.h"

#include <cmath>
#include <string>

#include "platform/core/application.h"
#include "platform/core/time.h"
#include "platform/render/quality_settings.h"

namespace cc {

void FPSCounter::Start() {
  QualitySettings::setVSyncCount(0);
  Application::setTargetFrameRate(kTargetFrameRate);
}

void FPSCounter::Update() {
  deltaTime_ += (Time::unscaledDeltaTime() - deltaTime_) * 0.1f;
  Text* text = fpsText.get();
  // Until a frame has taken any time there is no rate to show.
  if (text == nullptr || !(deltaTime_ > 0)) return;
  const double fps = std::ceil(1.0 / static_cast<double>(deltaTime_));
  text->text = std::to_string(static_cast<long long>(fps < 1e9 ? fps : 1e9)) + " FPS";
}

}  // namespace cc
