#pragma once
// A sound: its length and, when loaded, its samples (floats in [-1, 1], channels interleaved).
// A clip without samples still has a length: it plays silently for that long.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cc {

class AudioClip {
 public:
  AudioClip(std::string name_, float lengthSeconds, int frequency_ = 44100, int channels_ = 1)
      : name(std::move(name_)), frequency(frequency_ > 0 ? frequency_ : 44100), channels(channels_ == 2 ? 2 : 1),
        length_(lengthSeconds > 0 ? lengthSeconds : 0) {}

  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
  }
  // Mono or stereo (interleaved) samples; the length follows from them.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels = 1,
                                                int frequency = 44100) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 0.0f, frequency, channels);
    clip->samples_ = std::move(samples);
    clip->length_ = static_cast<float>(clip->samples_.size() / static_cast<std::size_t>(clip->channels)) /
                    static_cast<float>(clip->frequency);
    return clip;
  }

  const std::string name;
  const int frequency;
  const int channels;

  float length() const { return length_; }
  const std::vector<float>& samples() const { return samples_; }
  bool hasSamples() const { return !samples_.empty(); }
  // Unique over the process; the sound backend keys its buffers by it.
  std::uint64_t serial() const { return serial_; }

 private:
  static std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
  }

  float length_;
  std::vector<float> samples_;
  std::uint64_t serial_ = NextSerial();
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace cc
