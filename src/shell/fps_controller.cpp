/*
 * Applies both pacing settings once, in Awake, and keeps no state of its own.
 */
#include "shell/fps_controller.h"

#include "platform/core/application.h"
#include "platform/render/quality_settings.h"

namespace cc {

void FPSController::Awake() {
  QualitySettings::setVSyncCount(0);
  Application::setTargetFrameRate(kTargetFrameRate);
}

}  // namespace cc
