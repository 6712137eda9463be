/*
 * Shows or hides the notice once at start; without a running engine, sound counts as available.
 */
#include "shell/audio_device_notice.h"

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace cc {

void AudioDeviceNotice::Start() {
  Engine* engine = Engine::Current();
  const bool sound = engine == nullptr || engine->System<AudioBackend>().DeviceAvailable();
  if (GameObject* line = notice.get()) line->SetActive(!sound);
}

}  // namespace cc
