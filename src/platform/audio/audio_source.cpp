/*
 * Times sounds by the frame clock and steers the matching backend voices. Play and PlayOneShot
 * start a sound, Update advances it and ends it when its time is up, and Stop or ReleaseVoices
 * hands the voices back. A voice of 0 means the sound is only timed, so isPlaying answers the same
 * with or without a device.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace cc {
namespace {

// With `create` false this only looks for an existing backend, so stopping or updating a silent
// source does not bring one into being.
AudioBackend* Backend(bool create) {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  return create ? &engine->System<AudioBackend>() : engine->FindSystem<AudioBackend>();
}

// The sign is dropped, so a negative pitch runs forward at the same speed, as it does in the
// backend.
float Rate(float pitch) { return std::isfinite(pitch) ? std::fabs(pitch) : 1.0f; }

}  // namespace

// The voice numbers are left out on purpose: with them, destroying the copy would stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatialBlend(other.spatialBlend),
      volume_(other.volume_) {}

AudioSource::~AudioSource() { ReleaseVoices(); }

void AudioSource::setVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = Clamp01(volume);
}

float AudioSource::Gain(float scale) const { return mute ? 0.0f : volume_ * scale; }

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("AudioSource on '" + name() + "' is disabled; the sound is not played");
  return false;
}

void AudioSource::Play() {
  if (clip == nullptr || !CanPlay()) return;
  AudioBackend* backend = Backend(clip->hasSamples());
  // The old voice must stop before its number is overwritten, or nothing could end it any more.
  if (backend != nullptr && voice_ != 0) backend->Stop(voice_);
  voice_ = backend != nullptr ? backend->Play(clip, Gain(), pitch, loop) : 0;
  playing_ = true;
  time_ = 0;
  ++playCount_;
}

void AudioSource::Stop() {
  if (AudioBackend* backend = Backend(false); backend != nullptr && voice_ != 0) backend->Stop(voice_);
  voice_ = 0;
  playing_ = false;
  time_ = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (oneShot == nullptr || !CanPlay()) return;
  AudioBackend* backend = Backend(oneShot->hasSamples());
  // A one-shot keeps the gain and pitch it starts with; Update refreshes only the main voice.
  const AudioBackend::Voice voice = backend != nullptr ? backend->Play(oneShot, Gain(volumeScale), pitch, false) : 0;
  // A 2 second clip at pitch -2 lasts 1 second. A pitch of 0 counts as 1 here to avoid dividing by
  // zero.
  const float remaining = oneShot->length() / (Rate(pitch) > 0 ? Rate(pitch) : 1.0f);
  oneShots_.push_back({std::move(oneShot), remaining, voice});
  ++oneShotCount_;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip != nullptr) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Stop ends only the main clip; this also ends the one-shots.
  ReleaseVoices();
}

void AudioSource::Update() {
  if (!playing_ && oneShots_.empty()) return;  // most of a city's sources are silent most frames
  const float elapsed = Time::unscaledDeltaTime();
  AudioBackend* backend = Backend(false);
  if (playing_) {
    time_ += elapsed * Rate(pitch);
    const float length = clip != nullptr ? clip->length() : 0.0f;
    if (time_ >= length) {
      if (loop && length > 0) {
        // Keeps the overshoot so loops do not drift: at length 2, a time of 2.03 goes on from
        // 0.03.
        time_ = std::fmod(time_, length);
      } else {
        // This also sets voice_ to 0, so the backend update below is skipped for the ended clip.
        Stop();
      }
    }
    if (backend != nullptr && voice_ != 0) backend->Update(voice_, Gain(), pitch, loop);
  }
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    // No pitch factor here, as `remaining` was already divided by it at the start.
    it->remaining -= elapsed;
    if (it->remaining > 0) {
      ++it;
      continue;
    }
    // Needed even if the sound has run out by itself, since Stop is what frees the source.
    if (backend != nullptr && it->voice != 0) backend->Stop(it->voice);
    it = oneShots_.erase(it);
  }
}

void AudioSource::ReleaseVoices() {
  AudioBackend* backend = Backend(false);
  if (backend != nullptr) {
    if (voice_ != 0) backend->Stop(voice_);
    for (const OneShot& shot : oneShots_)
      if (shot.voice != 0) backend->Stop(shot.voice);
  }
  voice_ = 0;
  playing_ = false;
  oneShots_.clear();
}

}  // namespace cc
