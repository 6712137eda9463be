#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/math.h"

namespace cc::sound_synth {
namespace {

constexpr float kTwoPi = 2 * kPi;

// A small fixed-seed generator, so the sounds never change between runs.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kFrequency), 0.0f); }

// Scales the loudest sample to `peak`.
AudioClipPtr Finish(const char* name, std::vector<float> samples, float peak = 0.9f) {
  float loudest = 0;
  for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
  if (loudest > 0)
    for (float& s : samples) s *= peak / loudest;
  return AudioClip::FromSamples(name, std::move(samples), 1, kFrequency);
}

float Sine(float hertz, std::size_t i) { return std::sin(kTwoPi * hertz * static_cast<float>(i) / kFrequency); }

}  // namespace

AudioClipPtr EngineLoop() {
  // Half a second of a four-cylinder's firing: a 40 Hz crank note with its harmonics and a
  // rough low rumble that changes from stroke to stroke. Played faster as the engine revs.
  constexpr float kLength = 0.5f;
  constexpr float kCrank = 40;  // 20 cycles in the clip
  std::vector<float> out = Silence(kLength);
  const float harmonics[] = {1.0f, 0.7f, 0.45f, 0.3f, 0.18f, 0.1f};
  const std::size_t strokes = static_cast<std::size_t>(kCrank * kLength * 2);  // two firings a turn
  std::vector<float> roughness(strokes);
  Noise noise;
  for (float& r : roughness) r = 0.8f + 0.2f * noise.Next();
  for (std::size_t i = 0; i < out.size(); ++i) {
    float v = 0;
    for (std::size_t h = 0; h < std::size(harmonics); ++h) v += harmonics[h] * Sine(kCrank * static_cast<float>(h + 1), i);
    v += 0.5f * Sine(kCrank / 2, i);  // the half-order beat of uneven cylinders
    const std::size_t stroke = i * strokes / out.size();
    out[i] = v * roughness[stroke] + 0.06f * noise.Next();
  }
  return Finish("engine_loop", std::move(out), 0.8f);
}

AudioClipPtr TyreSquealLoop() {
  // A second of rubber screech: a wavering whistle over hiss, all partials whole hertz.
  constexpr float kLength = 1.0f;
  std::vector<float> out = Silence(kLength);
  Noise noise;
  float hiss = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float waver = 0.6f + 0.4f * Sine(7, i);
    const float tone = Sine(1150, i) + 0.5f * Sine(1725, i) + 0.3f * Sine(2300, i);
    hiss += (noise.Next() - hiss) * 0.35f;  // noise softened towards the tone's range
    out[i] = tone * waver * 0.6f + hiss * 0.5f;
  }
  return Finish("tyre_squeal", std::move(out), 0.7f);
}

AudioClipPtr CollisionThump() {
  // A dull hit: a falling low tone with a short burst of crunch on top.
  constexpr float kLength = 0.4f;
  std::vector<float> out = Silence(kLength);
  Noise noise;
  float crunch = 0;
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kFrequency;
    phase += kTwoPi * (90 - 50 * std::min(t / 0.15f, 1.0f)) / kFrequency;
    crunch += (noise.Next() - crunch) * 0.2f;
    out[i] = std::sin(phase) * std::exp(-t * 12) + crunch * std::exp(-t * 40) * 1.5f;
  }
  return Finish("collision_thump", std::move(out));
}

AudioClipPtr UiClick() {
  constexpr float kLength = 0.035f;
  std::vector<float> out = Silence(kLength);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kFrequency;
    out[i] = (Sine(2400, i) + 0.4f * Sine(1200, i)) * std::exp(-t * 180);
  }
  return Finish("ui_click", std::move(out), 0.6f);
}

}  // namespace cc::sound_synth
