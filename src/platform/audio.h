#pragma once
// Sound: clips, sources on objects and the master volume.

#include "platform/audio_backend.h"
#include "platform/audio_clip.h"
#include "platform/audio_listener.h"
#include "platform/audio_source.h"
