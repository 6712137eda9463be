#pragma once
// The step-through parts a car shows (body kit, rear and front lights, plate holder), as other
// players' copies of the car receive them: one JSON object of the four variant indices. A part
// the car does not have is -1 and left alone on the copy; applying changes the copy in memory
// only, nothing is stored on the receiving device.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "platform/core/game_object.h"

namespace cc {

struct CarKitLoadout {
  std::int32_t bodyKit = -1;
  std::int32_t rearLights = -1;
  std::int32_t frontLights = -1;
  std::int32_t plateHolder = -1;

  static CarKitLoadout Capture(const GameObject& car);
  // Indices past a part's variants are clamped to the last one.
  void ApplyTo(GameObject& car) const;

  std::string ToJsonText() const;
  // Text that is no JSON object is an error; members absent or of the wrong type stay -1.
  [[nodiscard]] static Result<CarKitLoadout> FromJsonText(std::string_view text);
};

}  // namespace cc
