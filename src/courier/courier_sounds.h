#pragma once
// The courier HUD's two short sounds, synthesised: a rising two-note chime for a new order and
// a bright "ka-ching" for money paid.

#include "platform/audio/audio_clip.h"

namespace cc {

AudioClipPtr OrderChimeClip();
AudioClipPtr CashClip();

}  // namespace cc
