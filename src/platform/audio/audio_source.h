#pragma once
// A sound source on an object. The model keeps the playing state itself: a clip plays for its
// length (scaled by the pitch) of unscaled frame time, then stops unless it loops; one-shots
// overlap and count as playing too. When a sound device is open, the backend plays the same
// clips through it; without one everything stays silent and behaves the same.

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace cc {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy takes the settings, not the playing state.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  AudioClipPtr clip;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0;

  float volume() const { return volume_; }
  void setVolume(float volume);

  // Starts the clip from the beginning (restarts it when playing). Without a clip, or on an
  // inactive or disabled source (warning), nothing plays.
  void Play();
  void Stop();
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  float time() const { return time_; }

  // How often Play / PlayOneShot started a sound: lets tests see what was heard.
  int playCount() const { return playCount_; }
  int oneShotCount() const { return oneShotCount_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    AudioClipPtr clip;
    float remaining = 0;
    std::uint32_t voice = 0;
  };
  bool CanPlay() const;
  float Gain(float scale = 1) const;
  void ReleaseVoices();

  float volume_ = 1;
  bool playing_ = false;
  float time_ = 0;
  std::uint32_t voice_ = 0;
  std::vector<OneShot> oneShots_;
  int playCount_ = 0;
  int oneShotCount_ = 0;
};

}  // namespace cc
