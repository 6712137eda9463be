#pragma once
// How far a car has travelled: shown in kilometres or metres and kept in the preferences store
// under the car object's name (metres, float).

#include <string>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;

class CarOdometer : public Component {
 public:
  static constexpr float kSmallestMove = 0.001f;  // metres per frame that are not counted

  Ref<GameObject> carObject;  // empty: the odometer's own object
  Ref<Text> distanceText;
  bool showInKilometers = true;
  std::string formatKm = "n1";
  std::string formatMeters = "n0";
  std::string kmSuffix = "odometer.km";  // string-table keys of the unit texts
  std::string mSuffix = "odometer.m";

  float totalDistance = 0;
  Vector3 lastPosition;
  bool isInitialized = false;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void AddDistance(float meters);
  void ResetOdometer();
  float GetTotalDistanceMeters() const { return totalDistance; }
  float GetTotalDistanceKilometers() const { return totalDistance / 1000.0f; }
  void UpdateDisplay();

 private:
  GameObject& Car() const;
  void Store();
};

}  // namespace cc
