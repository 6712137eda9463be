/*
 * Makes three audio sources when the car starts and steers them from its state. Update sets the
 * engine and squeal loops each frame, while FixedUpdate compares the velocities of neighbouring
 * physics steps to find hits. The two share audibility_, which Update refreshes and FixedUpdate
 * only reads.
 */
#include "platform/vehicle/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/sound_synth.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/vehicle/car_controller.h"

namespace cc {
namespace {

constexpr float kHitThreshold = 2.5f;  // m/s in one step: far beyond any brake's deceleration
constexpr float kThumpPause = 0.15f;   // seconds between two thumps

// The clips are made once and shared by every car.
struct CarClips {
  AudioClipPtr engine = sound_synth::EngineLoop();
  AudioClipPtr squeal = sound_synth::TyreSquealLoop();
  AudioClipPtr thump = sound_synth::CollisionThump();
};

// The clips are built on the first call, not at program start, and live until the program ends.
const CarClips& Clips() {
  static const CarClips clips;
  return clips;
}

// Eases from 0 at from to 1 at to, flat at both ends; the two must differ, as their difference is
// the divisor.
float Smooth(float from, float to, float value) {
  const float t = Clamp01((value - from) / (to - from));
  return t * t * (3 - 2 * t);
}

}  // namespace

// Copies the settings only. The sources, the cached car and the velocity history keep their
// defaults, so the copy does not steer the other car's sources or compare its speed with that
// car's.
CarSounds::CarSounds(const CarSounds& other)
    : Component(other),
      engineVolume(other.engineVolume),
      squealVolume(other.squealVolume),
      thumpVolume(other.thumpVolume),
      minEnginePitch(other.minEnginePitch),
      maxEnginePitch(other.maxEnginePitch),
      hearingDistance(other.hearingDistance) {}

float CarSounds::EnginePitch(const CarController& car, float minPitch, float maxPitch) {
  const float span = car.maxEngineRPM - car.minEngineRPM;
  // With no usable rev range or a non-finite engine speed the share is 0, which gives the lowest
  // pitch.
  const float share = span > 0 && std::isfinite(car.engineRPM) ? Clamp01((car.engineRPM - car.minEngineRPM) / span) : 0.0f;
  return Lerp(minPitch, maxPitch, share);
}

float CarSounds::SlideAmount(float sidewaysSpeed, float speedKmh, float handbrake) {
  if (!std::isfinite(sidewaysSpeed) || !std::isfinite(speedKmh)) return 0;
  // A sideways speed of 3.25 m/s is halfway from 1.5 to 5, so it gives 0.5.
  float slide = Smooth(1.5f, 5.0f, std::fabs(sidewaysSpeed));
  // The handbrake makes tyres squeal even when the car runs straight: at 26 km/h this gives 0.8 *
  // 0.5 = 0.4. The larger of the two amounts counts.
  if (handbrake > 0.5f) slide = std::max(slide, 0.8f * Smooth(12, 40, speedKmh));
  return slide;
}

float CarSounds::ImpactStrength(float velocityChange) {
  if (!std::isfinite(velocityChange) || velocityChange < kHitThreshold) return 0;
  // A change of 4.5 m/s gives 2 / 8 + 0.25 = 0.5, and full strength is reached at 8.5.
  return std::clamp((velocityChange - kHitThreshold) / 8 + 0.25f, 0.25f, 1.0f);
}

AudioSource* CarSounds::MakeSource(const char* name, AudioClipPtr clip, bool loop) {
  GameObject* object = GameObject::Create(name);
  object->transform().SetParent(&transform(), false);
  auto* source = object->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  source->clip = std::move(clip);
  return source;
}

void CarSounds::Start() {
  engine_ = MakeSource("EngineSound", Clips().engine, true);
  squeal_ = MakeSource("SkidSound", Clips().squeal, true);
  thump_ = MakeSource("CrashSound", Clips().thump, false);
}

// 1 next to the scene's listener, falling to 0 at the hearing distance; 1 with no listener.
float CarSounds::Audibility() {
  const AudioListener* listener = AudioListener::current();
  if (listener == nullptr || hearingDistance <= 0) return 1;
  const float distance = (listener->transform().position() - transform().position()).Magnitude();
  // Squared below, so loudness drops quickly at first: at 35 of 70 metres it is 0.25.
  const float share = Clamp01(1 - distance / hearingDistance);
  return share * share;
}

void CarSounds::Update() {
  const CarController* car = car_.On(gameObject());
  AudioSource* engine = engine_.get();
  AudioSource* squeal = squeal_.get();
  if (car == nullptr || engine == nullptr || squeal == nullptr) return;
  audibility_ = Audibility();

  if (car->engineRunning && audibility_ > 0) {
    if (!engine->isPlaying()) engine->Play();
    engine->pitch = EnginePitch(*car, minEnginePitch, maxEnginePitch);
    engine->setVolume(engineVolume * audibility_ * (0.45f + 0.55f * Clamp01(car->throttleInput)));
  } else if (engine->isPlaying()) {
    engine->Stop();
  }

  float slide = 0;
  if (const Rigidbody* body = car->rigidbody()) {
    // The part of the velocity along the car's right axis is its sideways speed. A car in the air
    // stays at 0.
    if (car->anyWheelGrounded()) slide = SlideAmount(Vector3::Dot(body->velocity(), transform().right()), car->speed(), car->handbrakeInput);
  }
  if (slide > 0.02f && audibility_ > 0) {
    if (!squeal->isPlaying()) squeal->Play();
    squeal->setVolume(squealVolume * slide * audibility_);
    squeal->pitch = 0.9f + 0.25f * slide;
  } else if (squeal->isPlaying()) {
    squeal->Stop();
  }
}

void CarSounds::FixedUpdate() {
  const CarController* car = car_.On(gameObject());
  const Rigidbody* body = car != nullptr ? car->rigidbody() : nullptr;
  if (body == nullptr) return;
  const Vector3 velocity = body->velocity();
  sinceThump_ += Time::fixedDeltaTime();
  // The first step has nothing to compare with; without this test a car that starts out moving
  // could thump at once.
  if (haveVelocity_) {
    const float strength = ImpactStrength((velocity - lastVelocity_).Magnitude());
    AudioSource* thump = thump_.get();
    if (strength > 0 && sinceThump_ >= kThumpPause && thump != nullptr && audibility_ > 0) {
      thump->PlayOneShot(Clips().thump, thumpVolume * strength * audibility_);
      sinceThump_ = 0;
    }
  }
  // Stored even when no thump was played, so the next comparison spans just one step.
  lastVelocity_ = velocity;
  haveVelocity_ = true;
}

}  // namespace cc
