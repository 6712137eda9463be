#pragma once
// What the three plate controllers share: a row of sprite cells, a picture per value, and the
// preference keys built from the controller's object name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace cc::plate_cells {

using Cells = std::vector<Ref<SpriteRenderer>>;
using Values = std::vector<std::int32_t>;

// prefix + cell + "_" + object name, e.g. "Digit_0_Damas_PlateDigits".
std::string CellKey(std::string_view prefix, std::size_t cell, std::string_view name);

// value mod count, never negative.
std::int32_t Wrap(std::int64_t value, std::int32_t count);

// Shows `value` on the cell when it names a picture; otherwise the cell keeps its picture.
void Show(SpriteRenderer* cell, std::int32_t value, const std::vector<SpritePtr>& pictures);

Vector3 LocalPosition(const Ref<SpriteRenderer>& cell);
void SetLocalPosition(const Ref<SpriteRenderer>& cell, Vector3 position);

// Reads the three stored coordinates of a cell; each absent one keeps the cell's own.
void LoadPosition(const Ref<SpriteRenderer>& cell, std::string_view prefixX, std::string_view prefixY,
                  std::string_view prefixZ, std::size_t index, std::string_view name);
void SavePosition(const Ref<SpriteRenderer>& cell, std::string_view prefixX, std::string_view prefixY,
                  std::string_view prefixZ, std::size_t index, std::string_view name);

// Copies what fits of `given` over `current`: cells the given array does not reach keep their value.
void MergeInto(Values& current, const Values& given);

}  // namespace cc::plate_cells
