#pragma once
// Puts the player's car back on the road: after a moment below the world or on its roof, or at
// once when the player presses the reset key (R, or the gamepad's North button).

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/base/math.h"

namespace cc {

class CarController;

class CarRecovery : public Component {
 public:
  float fallHeight = -5;          // a car lower than this has left the world
  float recoveryDelay = 2;        // seconds of game time below the world or overturned
  float overturnedUp = 0.25f;     // the roof's upward share below which a car counts as overturned
                                  // (on its roof or its side: it cannot drive off either way)
  float roadSearchRadius = 250;   // how far the nearest road is looked for
  float liftAboveRoad = 0.6f;     // the car is set down from this height
  Ref<GameObject> fallbackPoint;  // where the car goes when no road is near (the spawn point)

  // Seconds the car has been in trouble so far.
  float troubleTime() const { return troubleTime_; }
  int recoveries() const { return recoveries_; }

  // Puts the player's car on the nearest road now, upright, at rest, heading as it did.
  bool RecoverNow();

  void Update() override;

 private:
  bool InTrouble(const CarController& car) const;
  float troubleTime_ = 0;
  int recoveries_ = 0;
};

}  // namespace cc
