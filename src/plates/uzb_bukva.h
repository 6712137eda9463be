#pragma once
// The plate's letter controller: the letter cells of the rear plate (values 0 to 25). The two
// layouts move letter cell 2 alone, to the right of the digits (UR) or to their left (FZ).
// Values and positions load when the component starts, stored under this object's name.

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

class UZBBukva : public Component {
 public:
  static constexpr const char* kLetterKey = "Harf_";
  static constexpr const char* kPosXKey = "BukvPosX_";
  static constexpr const char* kPosYKey = "BukvPosY_";
  static constexpr const char* kPosZKey = "BukvPosZ_";
  static constexpr std::int32_t kValueCount = 26;
  static constexpr std::size_t kMovedCell = 2;

  std::vector<Ref<SpriteRenderer>> digitRenderers;
  std::vector<SpritePtr> digitSprites;
  std::optional<std::vector<std::int32_t>> currentDigits;

  void Start() override;

  void IncrementDigit(int index);
  void DecrementDigit(int index);
  void UpdateDigit(int index);
  void ChangePosUR();
  void ChangePosFZ();
  std::vector<std::int32_t> GetDigits() const;
  Vector3 GetLetterPos() const;
  void Restore(std::vector<std::int32_t> values, float x, float y, float z);
  void SaveData();
  std::string GetSaveKey() const { return name(); }

 private:
  void Step(int index, int delta);
  void MoveLetter(Vector3 position);
};

}  // namespace cc
