/*
 * Starts a click voice on the audio backend and lists it with an end time, so the frame-end sweep
 * can stop it once that time has passed.
 */
#include "platform/audio/ui_sounds.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/time.h"

namespace cc {

void UiSounds::Click() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return;
  // Synthesised once, at the first click that finds an engine, then reused.
  static const AudioClipPtr click = sound_synth::UiClick();
  // The device's sources all go with the backend, so clicks still sounding at quit need no care.
  AudioBackend& backend = engine->System<AudioBackend>();
  UiSounds& self = engine->System<UiSounds>();
  ++self.clicks_;
  const AudioBackend::Voice voice = backend.Play(click, 1, 1, false);
  // Voice 0 leaves nothing to stop, so it is counted but not listed. The extra 0.05 s puts the
  // stop after the sound's own end.
  if (voice != 0) self.playing_.push_back({voice, Time::realtimeSinceStartupAsDouble() + click->length() + 0.05});
}

void UiSounds::OnFrameEnd() {
  if (playing_.empty()) return;
  Engine* engine = Engine::Current();
  AudioBackend* backend = engine != nullptr ? engine->FindSystem<AudioBackend>() : nullptr;
  const double now = Time::realtimeSinceStartupAsDouble();
  std::erase_if(playing_, [&](const Playing& click) {
    if (click.endsAt > now) return false;
    if (backend != nullptr) backend->Stop(click.voice);
    return true;
  });
}

}  // namespace cc
