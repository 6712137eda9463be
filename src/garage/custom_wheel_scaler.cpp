/*
 * Resizes a wheel's physics collider and its visible model together from two factors, one for
 * radius and one for width. Start captures the original sizes, which all later scaling is computed
 * from, then loads the stored factors unless a size already came over the network. Local tuning
 * sets and saves target factors, and FixedUpdate eases the smoothed copies towards them; a
 * received size sets both at once and is not saved. ApplyScale is the one place that writes to
 * collider and model, and it uses the smoothed factors.
 */
#include "garage/custom_wheel_scaler.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/storage/preferences.h"
#include "platform/vehicle/car_controller.h"

namespace cc {

namespace {
std::string Num(float value) { return ToInvariantString(value); }
std::string Vec(Vector3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }
// Infinity would pass the test for above zero, so finiteness is checked as well.
bool Usable(float factor) { return std::isfinite(factor) && factor > 0; }
}  // namespace

// The stored size is found again only while the axle word and the object's name both stay the
// same.
std::string CustomWheelScaler::RadiusKey() const { return "RadiusScale_" + AxleWord() + "_" + name(); }
std::string CustomWheelScaler::WidthKey() const { return "WheelWidthScale_" + AxleWord() + "_" + name(); }

void CustomWheelScaler::Start() {
  kitWheel = GetComponent<VehicleWheel>();
  wheelModel = kitWheel ? kitWheel->wheelModel.get() : nullptr;
  if (!wheelModel) {
    Log::Error("CustomWheelScaler: the wheel model of " + name() + " is missing");
    return;
  }
  wheelCollider = GetComponent<WheelCollider>();
  if (!wheelCollider) {
    Log::Error("CustomWheelScaler: the wheel collider of " + name() + " is missing");
    return;
  }
  // Both originals must be read before the first ApplyScale, which overwrites the values they come
  // from. Setting ready_ after them keeps ApplyScale idle on a wheel whose model or collider was
  // not found.
  originalScale = wheelModel->transform().localScale();
  originalRadius = wheelCollider->radius();
  ready_ = true;
  // A size received before the wheel started is the owner's; this device's stored one is not.
  if (!networked_) LoadSettings();
  // The smoothed factors start at their targets, so a loaded size appears at once instead of
  // growing into place.
  smoothRadiusScale = radiusScale;
  smoothWidthScale = wheelWidthScale;
  ApplyScale();
  Log::Info("Start - Original Scale: " + Vec(originalScale) + ", Original Radius: " + Num(originalRadius) +
            ", Loaded RadiusScale: " + Num(radiusScale) + ", WheelWidthScale: " + Num(wheelWidthScale) +
            ", IsFrontWheel: " + (isFrontWheel ? "True" : "False"));
}

void CustomWheelScaler::LoadSettings() {
  // A stored factor that is no size at all (not a number, zero, negative) is left alone.
  auto read = [](const std::string& key, float& field) {
    // The current factor is passed as the default for a key that is not stored. Each factor is
    // judged separately, so one bad value does not discard the other.
    const float stored = PlayerPrefs::GetFloat(key, field);
    if (Usable(stored))
      field = stored;
    else
      Log::Warning("Stored wheel size " + key + " = " + Num(stored) + " is not usable; the wheel keeps its size");
  };
  read(RadiusKey(), radiusScale);
  read(WidthKey(), wheelWidthScale);
  Log::Info("Settings loaded - " + AxleWord() + " - RadiusScale: " + Num(radiusScale) +
            ", WheelWidthScale: " + Num(wheelWidthScale));
}

void CustomWheelScaler::SaveSettings() {
  // The targets are stored, not the smoothed factors, so saving halfway through a resize still
  // keeps the final size.
  PlayerPrefs::SetFloat(RadiusKey(), radiusScale);
  PlayerPrefs::SetFloat(WidthKey(), wheelWidthScale);
  PlayerPrefs::Save();
  Log::Info("Settings saved - " + AxleWord() + " - RadiusScale: " + Num(radiusScale) +
            ", WheelWidthScale: " + Num(wheelWidthScale));
}

void CustomWheelScaler::ApplyScale() {
  WheelCollider* collider = wheelCollider.get();
  GameObject* model = wheelModel.get();
  if (!ready_ || collider == nullptr || model == nullptr || originalScale.y == 0) return;
  const float radius = originalRadius * smoothRadiusScale;
  collider->setRadius(radius);
  const float height = radius * kModelHeightPerRadius;
  // The model's height follows the radius, and k carries the same change to the other axes. With a
  // height factor of 2.9, original radius 0.35, original height 1.015 and radius scale 1.2, the
  // radius is 0.42, the height 1.218 and k 1.2. Width is then multiplied by its own factor too. A
  // zero original height is refused above because of this division.
  const float k = height / originalScale.y;
  const Vector3 scale{smoothWidthScale * originalScale.x * k, height, originalScale.z * k};
  model->transform().setLocalScale(scale);
  Log::Info("ApplyScale - Target Width: " + Num(scale.x) + ", Target Height: " + Num(height) + ", Scale: " + Vec(scale) +
            ", smoothWidthScale: " + Num(smoothWidthScale));
}

void CustomWheelScaler::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  // Each tick closes a share of the remaining gap: with dt 0.02 and smoothTime 0.1 that is a
  // fifth, so 1.0 heading for 1.5 goes to 1.1, then 1.18. The cap at 1 prevents overshoot when a
  // tick is longer than smoothTime.
  auto step = [&] { return smoothTime > 0 ? Clamp(dt / smoothTime, 0.0f, 1.0f) : 1.0f; };
  smoothRadiusScale += (radiusScale - smoothRadiusScale) * step();
  smoothWidthScale += (wheelWidthScale - smoothWidthScale) * step();
  if (std::fabs(radiusScale - smoothRadiusScale) > kRestTolerance ||
      std::fabs(wheelWidthScale - smoothWidthScale) > kRestTolerance)
    ApplyScale();
}

// Both values must be finite or neither is taken. Radius is limited on both sides, width only from
// below. These are targets, so the resize itself plays out over the following FixedUpdate calls.
void CustomWheelScaler::ApplyTuningSettings(float newRadiusScale, float newWidthScale) {
  if (!std::isfinite(newRadiusScale) || !std::isfinite(newWidthScale)) {
    Log::Warning("Wheel size of " + name() + " left as it is: the asked size is not a number");
    return;
  }
  radiusScale = Clamp(newRadiusScale, kMinRadiusScale, kMaxRadiusScale);
  wheelWidthScale = newWidthScale < kMinWidthScale ? kMinWidthScale : newWidthScale;
  SaveSettings();
  ApplyScale();
  Log::Info("Tuning applied - " + AxleWord() + " - RadiusScale: " + Num(radiusScale) +
            ", WheelWidthScale: " + Num(wheelWidthScale));
}

void CustomWheelScaler::ApplyNetworkedScale(float radius, float width) {
  // Received from another player: a size that is no size would break the physics wheel.
  if (!Usable(radius) || !Usable(width)) {
    Log::Warning("Received wheel size of " + name() + " ignored: " + Num(radius) + " x " + Num(width));
    return;
  }
  // Makes a later Start keep this size instead of loading the stored one. If the wheel is not
  // ready yet, ApplyScale returns early and Start applies the size.
  networked_ = true;
  radiusScale = smoothRadiusScale = radius;
  wheelWidthScale = smoothWidthScale = width;
  ApplyScale();
}

}  // namespace cc
