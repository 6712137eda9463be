/*
 * Builds two clips in memory by mixing decaying sine tones, plus a noise burst for the cash sound,
 * into a buffer of float samples. AddTone adds to what is already there, so tones may overlap and
 * their order does not matter.
 */
#include "courier/courier_sounds.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace cc {
namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

void AddTone(std::vector<float>& out, float start, float length, float hertz, float gain, float decay) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(length * kRate);
  // A tone running past the end of the buffer is cut off, so the buffer length must cover start
  // plus length.
  for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
    const float t = static_cast<float>(k) / kRate;
    const float attack = std::min(1.0f, t * 400);  // 2.5 ms fade-in: no click
    out[first + k] += gain * attack * std::exp(-decay * t) * std::sin(kTau * hertz * t);
  }
}

}  // namespace

AudioClipPtr OrderChimeClip() {
  std::vector<float> samples(static_cast<std::size_t>(0.42f * kRate), 0.0f);
  // Each note is a sine with a quieter one an octave above (880 and 1760 Hz). The four gains add
  // up to 0.85, so the mix stays below 1.
  AddTone(samples, 0.0f, 0.2f, 880.0f, 0.35f, 14);
  AddTone(samples, 0.0f, 0.2f, 1760.0f, 0.08f, 20);
  AddTone(samples, 0.14f, 0.28f, 1318.5f, 0.35f, 9);
  AddTone(samples, 0.14f, 0.28f, 2637.0f, 0.07f, 14);
  return AudioClip::FromSamples("OrderChime", std::move(samples));
}

AudioClipPtr CashClip() {
  std::vector<float> samples(static_cast<std::size_t>(0.55f * kRate), 0.0f);
  // The drawer: a short burst of noise from a fixed generator, the same every run.
  std::uint32_t state = 0x9e3779b9u;
  for (std::size_t k = 0; k < static_cast<std::size_t>(0.035f * kRate); ++k) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and are mapped from 0..1 to -1..1.
    const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    // Fades in a straight line over 35 ms, so the noise is over before the tones start at 50 ms.
    samples[k] += 0.25f * noise * (1 - static_cast<float>(k) / (0.035f * kRate));
  }
  AddTone(samples, 0.05f, 0.5f, 2093.0f, 0.28f, 7);
  AddTone(samples, 0.05f, 0.5f, 2637.0f, 0.2f, 8);
  AddTone(samples, 0.12f, 0.43f, 3136.0f, 0.16f, 9);
  return AudioClip::FromSamples("Cash", std::move(samples));
}

}  // namespace cc
