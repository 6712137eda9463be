#pragma once
// The kit's car sounds: the engine's note, pitched by engine speed and louder on the throttle;
// the squeal of tyres sliding sideways or locked by the handbrake; a thump when the car hits
// something hard. Each sound has its own source on a child object; cars far from the scene's
// listener fall quiet. Without a sound device everything stays silent.

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/base/math.h"
#include "platform/vehicle/cached_component.h"

namespace cc {

class AudioListener;
class CarController;

class CarSounds : public Component {
 public:
  CarSounds() = default;
  // A copied car makes sources of its own when it starts.
  CarSounds(const CarSounds& other);

  float engineVolume = 0.55f;
  float squealVolume = 0.45f;
  float thumpVolume = 1.0f;
  float minEnginePitch = 0.6f;  // at idle
  float maxEnginePitch = 2.6f;  // at the rev limit
  float hearingDistance = 70;   // metres from the listener at which a car is no longer heard

  // The engine note's pitch for the car's engine speed.
  static float EnginePitch(const CarController& car, float minPitch, float maxPitch);
  // How hard the tyres slide, 0 to 1, from the sideways speed (m/s), the speed (km/h) and the
  // handbrake (0 to 1).
  static float SlideAmount(float sidewaysSpeed, float speedKmh, float handbrake);
  // How loud a hit is, 0 to 1, from the change of velocity over one physics step (m/s); gentle
  // changes (braking, bumps) are no hit at all.
  static float ImpactStrength(float velocityChange);

  AudioSource* engineSource() const { return engine_.get(); }
  AudioSource* squealSource() const { return squeal_.get(); }
  AudioSource* thumpSource() const { return thump_.get(); }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  AudioSource* MakeSource(const char* name, AudioClipPtr clip, bool loop);
  float Audibility();

  CachedComponent<CarController> car_;
  Ref<AudioSource> engine_, squeal_, thump_;
  Vector3 lastVelocity_;
  bool haveVelocity_ = false;
  float sinceThump_ = 10;
  float audibility_ = 1;
};

}  // namespace cc
