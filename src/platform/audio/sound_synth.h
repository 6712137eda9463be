#pragma once
// The game's sounds, made at start-up rather than read from files: an engine note to loop and
// pitch by engine speed, a tyre squeal to loop while tyres slide, a thump for collisions and a
// click for the UI. Mono, 22050 samples a second, within [-0.9, 0.9]. The same every run.

#include "platform/audio/audio_clip.h"

namespace cc::sound_synth {

inline constexpr int kFrequency = 22050;

// Loops without a seam: every partial fits a whole number of times into the clip.
AudioClipPtr EngineLoop();
AudioClipPtr TyreSquealLoop();
AudioClipPtr CollisionThump();
AudioClipPtr UiClick();

}  // namespace cc::sound_synth
