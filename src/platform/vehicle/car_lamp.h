#pragma once
// A lamp of the kit's car: its lens glows while the lamp is on. Head lamps are on with the low
// or high beam; tail lamps glow dimly with the head lamps and brightly while braking. Sits on
// the lamp's drawn part and finds its car among the parents; the glow is a per-renderer
// override ("_EmissionColor"), so the lamp's shared material stays as it is.

#include "platform/core/component.h"
#include "platform/vehicle/cached_component.h"

namespace cc {

class CarController;

class CarLamp : public Component {
 public:
  enum class Kind { Head, Tail };
  Kind kind = Kind::Head;
  float brightness = 1.6f;  // of the lit lens, times its colour

  // How brightly the lamp glows for the car's state now: 0 (off) to 1.
  static float Level(Kind kind, const CarController& car);
  float level() const { return level_; }

  void LateUpdate() override;

 private:
  CachedComponent<CarController> car_;
  float level_ = -1;  // none applied yet
};

}  // namespace cc
