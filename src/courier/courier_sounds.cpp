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
  for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
    const float t = static_cast<float>(k) / kRate;
    const float attack = std::min(1.0f, t * 400);  // 2.5 ms fade-in: no click
    out[first + k] += gain * attack * std::exp(-decay * t) * std::sin(kTau * hertz * t);
  }
}

// Noise from a fixed generator, the same every run, fading out over `length` seconds.
void AddNoise(std::vector<float>& out, float length, float gain, std::uint32_t seed) {
  std::uint32_t state = seed;
  const float count = length * kRate;
  for (std::size_t k = 0; k < static_cast<std::size_t>(count) && k < out.size(); ++k) {
    state = state * 1664525u + 1013904223u;
    const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    out[k] += gain * noise * (1 - static_cast<float>(k) / count);
  }
}

}  // namespace

AudioClipPtr CrashClip() {
  std::vector<float> samples(static_cast<std::size_t>(0.6f * kRate), 0.0f);
  AddNoise(samples, 0.25f, 0.45f, 0x2545f491u);  // the crunch
  AddTone(samples, 0.0f, 0.45f, 70.0f, 0.5f, 9);  // the thump
  AddTone(samples, 0.18f, 0.4f, 392.0f, 0.22f, 6);  // a falling two-note sting: the run is over
  AddTone(samples, 0.32f, 0.28f, 311.1f, 0.22f, 6);
  return AudioClip::FromSamples("Crash", std::move(samples));
}

AudioClipPtr OrderChimeClip() {
  std::vector<float> samples(static_cast<std::size_t>(0.42f * kRate), 0.0f);
  AddTone(samples, 0.0f, 0.2f, 880.0f, 0.35f, 14);
  AddTone(samples, 0.0f, 0.2f, 1760.0f, 0.08f, 20);
  AddTone(samples, 0.14f, 0.28f, 1318.5f, 0.35f, 9);
  AddTone(samples, 0.14f, 0.28f, 2637.0f, 0.07f, 14);
  return AudioClip::FromSamples("OrderChime", std::move(samples));
}

AudioClipPtr CashClip() {
  std::vector<float> samples(static_cast<std::size_t>(0.55f * kRate), 0.0f);
  AddNoise(samples, 0.035f, 0.25f, 0x9e3779b9u);  // the drawer
  AddTone(samples, 0.05f, 0.5f, 2093.0f, 0.28f, 7);
  AddTone(samples, 0.05f, 0.5f, 2637.0f, 0.2f, 8);
  AddTone(samples, 0.12f, 0.43f, 3136.0f, 0.16f, 9);
  return AudioClip::FromSamples("Cash", std::move(samples));
}

}  // namespace cc
