/*
 * Keeps the run's master volume, which AudioBackend reads at each frame end, and enters listeners
 * in a registry while they are enabled.
 */
#include "platform/audio/audio_listener.h"

#include <cmath>

#include "platform/base/math.h"
#include "platform/core/enabled_registry.h"
#include "platform/core/run_static.h"

namespace cc {
namespace {
struct MasterVolume {
  float value = 1;
};
RunStatic<MasterVolume> masterVolume;
}  // namespace

float AudioListener::volume() { return masterVolume->value; }

void AudioListener::setVolume(float volume) {
  // NaN leaves the last volume in force; other values are limited, so 1.7 becomes 1 and -0.2
  // becomes 0.
  if (std::isnan(volume)) return;
  masterVolume->value = Clamp01(volume);
}

AudioListener* AudioListener::current() { return EnabledRegistry<AudioListener>::First(); }
void AudioListener::OnEnable() { EnabledRegistry<AudioListener>::Enlist(*this); }
void AudioListener::OnDisable() { EnabledRegistry<AudioListener>::Delist(*this); }

}  // namespace cc
