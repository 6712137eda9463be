#pragma once
// One wheel's size: the target radius and width factors, the shown ones that follow them
// smoothly at every physics step, their storage per axle and wheel name, and their application to
// the physics wheel's radius and the visible wheel model.

#include <string>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class VehicleWheel;
class WheelCollider;

class CustomWheelScaler : public Component {
 public:
  static constexpr float kMinRadiusScale = 0.6f;
  static constexpr float kMaxRadiusScale = 1.135f;
  static constexpr float kMinWidthScale = 0.1f;
  // The visible wheel's height is this many times the physics radius.
  static constexpr float kModelHeightPerRadius = 2.9f;
  static constexpr float kRestTolerance = 0.01f;

  float radiusScale = 1;
  float wheelWidthScale = 1;
  float smoothRadiusScale = 1;
  float smoothWidthScale = 1;
  float smoothTime = 0.1f;
  Ref<VehicleWheel> kitWheel;
  Ref<GameObject> wheelModel;
  Vector3 originalScale{1, 1, 1};
  Ref<WheelCollider> wheelCollider;
  float originalRadius = 0;
  bool isFrontWheel = false;

  void Start() override;
  void FixedUpdate() override;

  // Clamps, stores and applies the player's choice; the wheel grows or shrinks towards it.
  void ApplyTuningSettings(float newRadiusScale, float newWidthScale);
  // Another player's wheel size: taken as it is, at once, and not stored.
  void ApplyNetworkedScale(float radius, float width);

  void LoadSettings();
  void SaveSettings();

  std::string AxleWord() const { return isFrontWheel ? "Front" : "Rear"; }
  std::string RadiusKey() const;
  std::string WidthKey() const;

 private:
  void ApplyScale();
  bool ready_ = false;  // model and collider found when the wheel started
  bool networked_ = false;  // another player's size arrived: this device's stored one is not its
};

}  // namespace cc
