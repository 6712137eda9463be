#pragma once
// The plate's digit controller: the digit cells of the rear plate (values 0 to 9), their two
// layouts "UR" and "FZ", and the front plate, a copy of the rear plate made after start.
// Values and cell positions are stored under keys built from this object's name; they load
// when the component wakes, before anything of the scene starts and reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace cc {

class UzbDigit : public Component {
 public:
  static constexpr const char* kDigitKey = "Digit_";
  static constexpr const char* kPosXKey = "PosX_Back_";
  static constexpr const char* kPosYKey = "PosY_Back_";
  static constexpr const char* kPosZKey = "PosZ_Back_";
  static constexpr std::int32_t kValueCount = 10;

  std::vector<Ref<SpriteRenderer>> digitRenderers;
  std::vector<SpritePtr> digitSprites;
  std::optional<std::vector<std::int32_t>> currentDigits;  // none while the arrays are not usable
  Ref<GameObject> spawnPoint;
  Ref<GameObject> rearPlateParent;
  Ref<GameObject> frontPlateParent;
  Ref<GameObject> plateSensor;  // over the rear plate; only the garage's plate editor switches it on

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void IncrementDigit(int index);
  void DecrementDigit(int index);
  void UpdateDigit(int index, SpriteRenderer* cell);
  void ChangePosUR();
  void ChangePosFZ();
  std::vector<std::int32_t> GetDigits() const;
  std::vector<Vector3> GetPositions() const;
  // The digits stand in the UR layout (digits first) rather than the FZ one.
  bool InURLayout() const;
  // Puts values and positions back without storing; cells the arrays do not reach keep theirs.
  void Restore(std::vector<std::int32_t> values, const std::vector<Vector3>& positions);
  void SaveData();
  void DuplicateToFront();
  void SyncFrontPlateOnClose();
  std::string GetSaveKey() const { return name(); }

 private:
  Routine MakeFrontPlateAfterStart();
  void Step(int index, int delta);
  void MoveDigits(const Vector3 (&layout)[3], const char* layoutName);
  bool loaded_ = false;
};

}  // namespace cc
