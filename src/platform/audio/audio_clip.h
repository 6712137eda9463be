#pragma once
// A sound: its length and, when loaded, its samples (floats in [-1, 1], channels interleaved).
// A clip without samples still has a length: it plays silently for that long. A synthesised
// clip computes its samples when they are first needed, so a sound costs nothing until heard.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

  // `frames` samples per channel, which `make` computes on the first ask for them (once, from
  // any thread); they are cut or padded with silence to that count.
  static std::shared_ptr<AudioClip> Synthesised(std::string name, int frames, int channels, int frequency,
                                                std::function<std::vector<float>()> make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), 0.0f, frequency, channels);
    const std::size_t count = static_cast<std::size_t>(frames > 0 ? frames : 0) * static_cast<std::size_t>(clip->channels);
    clip->length_ = static_cast<float>(count / static_cast<std::size_t>(clip->channels)) / static_cast<float>(clip->frequency);
    clip->pendingCount_ = count;
    clip->make_ = std::move(make);
    return clip;
  }

  const std::string name;
  const int frequency;
  const int channels;

  float length() const { return length_; }
  const std::vector<float>& samples() const {
    if (pendingCount_ > 0)
      std::call_once(made_, [this] {
        samples_ = make_();
        samples_.resize(pendingCount_, 0.0f);
        make_ = nullptr;
        samplesMade_ = true;
      });
    return samples_;
  }
  bool hasSamples() const { return pendingCount_ > 0 || !samples_.empty(); }
  // Whether the samples exist yet (a synthesised clip's are made on the first ask).
  bool samplesMade() const { return pendingCount_ == 0 || samplesMade_; }
  // Unique over the process; the sound backend keys its buffers by it.
  std::uint64_t serial() const { return serial_; }

 private:
  static std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
  }

  float length_;
  mutable std::vector<float> samples_;
  std::size_t pendingCount_ = 0;
  mutable std::function<std::vector<float>()> make_;
  mutable std::once_flag made_;
  mutable std::atomic<bool> samplesMade_{false};
  std::uint64_t serial_ = NextSerial();
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace cc
