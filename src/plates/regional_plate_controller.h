#pragma once
// The plate's region controller: the two-digit region code, stepped through a list of codes
// with a short pause between accepted steps. Every accepted step is stored at once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace cc {

class RegionalPlateController : public Component {
 public:
  static constexpr const char* kIndexKey = "RegionalIndex_";
  static constexpr const char* kDigitKey = "Digit_";
  static constexpr float updateCooldown = 0.1f;

  std::vector<Ref<SpriteRenderer>> digitRenderers;  // cell 0 the tens, cell 1 the units
  std::vector<SpritePtr> digitSprites;
  std::optional<std::vector<std::int32_t>> currentDigits;
  std::int32_t currentRegionalIndex = 0;
  std::vector<std::int32_t> regionalCodes = {1, 10, 15, 20, 25, 30, 35, 40, 45, 50,
                                             55, 60, 65, 70, 75, 80, 85, 90, 95};
  float lastUpdateTime = 0;

  void Start() override;

  void LoadData();
  void SaveData();
  // Every store key SaveData writes (the region index and the digit cells).
  std::vector<std::string> StoredKeys() const;
  void UpdateDigit(int index, SpriteRenderer* cell);
  void UpdateRegionalDisplay();
  void IncrementRegionalDigit();
  void DecrementRegionalDigit();
  std::string GetSaveKey() const { return name(); }
  // The code shown: tens cell and units cell read as one number.
  std::int32_t ShownCode() const;

 private:
  void Step(int delta);
};

}  // namespace cc
