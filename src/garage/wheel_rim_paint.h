#pragma once
// The rim colour of one wheel: the kit's wheel paint goes onto one material of the wheel.

#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/vehicle/vehicle_customization.h"

namespace cc {

class MeshRenderer;

class WheelRimPaint : public CarWheelPaint {
 public:
  Color paintColor{1, 1, 1, 0};  // the last colour asked for
  Ref<MeshRenderer> meshRenderer;  // the first one on the wheel or below it when unset
  std::int32_t materialIndex = -1;  // -1: the rim is not painted
  std::string keyword = "_BaseColor";

  void Paint(Color color) override;
};

}  // namespace cc
