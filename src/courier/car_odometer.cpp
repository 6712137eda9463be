/*
 * Adds up the distance a car moves each frame and writes the total to the preferences as it
 * changes. Awake restores the total, Start takes the first reference position, and LateUpdate
 * counts from there.
 */
#include "courier/car_odometer.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/localization.h"

namespace cc {

GameObject& CarOdometer::Car() const {
  GameObject* car = carObject.get();
  return car != nullptr ? *car : gameObject();
}

void CarOdometer::Awake() {
  if (!carObject) carObject = &gameObject();
  // The object's name is the storage key, so renaming the car starts a new total and cars with
  // equal names share one.
  const std::string& key = Car().name();
  totalDistance = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetFloat(key, 0) : 0;
  // A stored total that is not a distance (hand-edited, damaged) counts from 0 again.
  if (!std::isfinite(totalDistance) || totalDistance < 0) totalDistance = 0;
  UpdateDisplay();
}

void CarOdometer::Start() {
  // Without this, the first frame would count the distance from the default position to the car.
  lastPosition = Car().transform().position();
  isInitialized = true;
  UpdateDisplay();  // the text may have been set after the odometer was made
}

void CarOdometer::LateUpdate() {
  if (!isInitialized) return;
  const Vector3 position = Car().transform().position();
  const float moved = Vector3::Distance(position, lastPosition);
  if (moved > kSmallestMove) {
    totalDistance += moved;
    UpdateDisplay();
    Store();
  }
  // Updated even after a step too small to count, so such steps are dropped rather than saved up.
  lastPosition = position;
}

void CarOdometer::AddDistance(float meters) {
  totalDistance += meters;
  UpdateDisplay();
  Store();
}

void CarOdometer::ResetOdometer() {
  totalDistance = 0;
  // Awake reads a missing key as 0, so deleting it is enough.
  PlayerPrefs::DeleteKey(Car().name());
  UpdateDisplay();
}

void CarOdometer::Store() { PlayerPrefs::SetFloat(Car().name(), totalDistance); }

void CarOdometer::UpdateDisplay() {
  Text* text = distanceText.get();
  if (text == nullptr) return;
  // With the default formats 12345 m reads as 12.3 in kilometres.
  if (showInKilometers)
    text->text = FormatNumber(static_cast<double>(totalDistance) / 1000.0, formatKm) + Translate(kmSuffix);
  else
    text->text = FormatNumber(RoundHalfToEven(static_cast<double>(totalDistance)), formatMeters) + Translate(mSuffix);
}

}  // namespace cc
