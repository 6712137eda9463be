#pragma once
// The courier HUD's short sounds, synthesised: a rising two-note chime for a new order, a
// bright "ka-ching" for money paid and a crunch for a crash that ends a run of points.

#include "platform/audio/audio_clip.h"

namespace cc {

AudioClipPtr OrderChimeClip();
AudioClipPtr CashClip();
AudioClipPtr CrashClip();  // a crunch and a falling sting: a run of points ended

}  // namespace cc
