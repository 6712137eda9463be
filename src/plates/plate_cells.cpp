/*
 * Helpers for rows of sprite cells: they choose a cell's picture from a value, keep values in
 * range, and store cell positions in the preferences. Loading and saving build their keys through
 * CellKey, so a position is found again only with the same prefixes, cell index and object name.
 * Empty cells and values without a picture are tolerated rather than reported.
 */
#include "plates/plate_cells.h"

#include "platform/core/game_object.h"
#include "platform/storage/preferences.h"

namespace cc::plate_cells {

std::string CellKey(std::string_view prefix, std::size_t cell, std::string_view name) {
  std::string key(prefix);
  key += std::to_string(cell);
  key += '_';
  key += name;
  return key;
}

std::int32_t Wrap(std::int64_t value, std::int32_t count) {
  if (count <= 0) return 0;
  // The remainder takes the sign of the value, so negatives need one count added: -1 with 10
  // pictures gives 9, and 10 gives 0. The 64-bit input lets a caller step past the 32-bit limits
  // before wrapping.
  const std::int64_t wrapped = value % count;
  return static_cast<std::int32_t>(wrapped < 0 ? wrapped + count : wrapped);
}

void Show(SpriteRenderer* cell, std::int32_t value, const std::vector<SpritePtr>& pictures) {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (cell == nullptr || value < 0 || static_cast<std::size_t>(value) >= pictures.size()) return;
  if (pictures[static_cast<std::size_t>(value)] != nullptr) cell->sprite = pictures[static_cast<std::size_t>(value)];
}

Vector3 LocalPosition(const Ref<SpriteRenderer>& cell) {
  return cell ? cell->transform().localPosition() : Vector3{};
}

void SetLocalPosition(const Ref<SpriteRenderer>& cell, Vector3 position) {
  if (cell) cell->transform().setLocalPosition(position);
}

void LoadPosition(const Ref<SpriteRenderer>& cell, std::string_view prefixX, std::string_view prefixY,
                  std::string_view prefixZ, std::size_t index, std::string_view name) {
  if (!cell) return;
  // Serves as the default for each axis, so a cell with only x stored moves in x alone.
  const Vector3 present = cell->transform().localPosition();
  cell->transform().setLocalPosition({PlayerPrefs::GetFloat(CellKey(prefixX, index, name), present.x),
                                      PlayerPrefs::GetFloat(CellKey(prefixY, index, name), present.y),
                                      PlayerPrefs::GetFloat(CellKey(prefixZ, index, name), present.z)});
}

void SavePosition(const Ref<SpriteRenderer>& cell, std::string_view prefixX, std::string_view prefixY,
                  std::string_view prefixZ, std::size_t index, std::string_view name) {
  const Vector3 at = LocalPosition(cell);
  PlayerPrefs::SetFloat(CellKey(prefixX, index, name), at.x);
  PlayerPrefs::SetFloat(CellKey(prefixY, index, name), at.y);
  PlayerPrefs::SetFloat(CellKey(prefixZ, index, name), at.z);
}

void MergeInto(Values& current, const Values& given) {
  // The shorter row sets the limit: three current values and two given ones leave the third as it
  // was.
  for (std::size_t i = 0; i < current.size() && i < given.size(); ++i) current[i] = given[i];
}

}  // namespace cc::plate_cells
