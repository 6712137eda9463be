/*
 * Keeps one number per letter cell in currentDigits, draws each with the sprite of that number,
 * and stores numbers and cell positions under keys built from the object's name. currentDigits
 * stays unset until Start has found cells and at least 26 sprites; until then stepping, drawing,
 * restoring and saving return without effect. Steps and Restore change memory and the scene, and
 * SaveData writes both out.
 */
#include "plates/uzb_bukva.h"

#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "plates/plate_cells.h"

namespace cc {

void UZBBukva::Start() {
  if (digitRenderers.empty() || digitSprites.size() < static_cast<std::size_t>(kValueCount)) {
    Log::Error("Настройте массивы digitRenderers и digitSprites корректно!");
    return;
  }
  currentDigits = std::vector<std::int32_t>(digitRenderers.size(), 0);
  const std::string saveName = GetSaveKey();
  for (std::size_t i = 0; i < digitRenderers.size(); ++i) {
    (*currentDigits)[i] = PlayerPrefs::GetInt(plate_cells::CellKey(kLetterKey, i, saveName), 0);
    // The loaded value must be in place first, since UpdateDigit reads it from currentDigits.
    UpdateDigit(static_cast<int>(i));
    plate_cells::LoadPosition(digitRenderers[i], kPosXKey, kPosYKey, kPosZKey, i, saveName);
  }
}

void UZBBukva::IncrementDigit(int index) { Step(index, 1); }
// Stepping back adds 25 instead of taking 1 away: 3 gives 28, which wraps in 26 to 2, and 0 gives
// 25. The sum stays positive for any value from 0 up.
void UZBBukva::DecrementDigit(int index) { Step(index, kValueCount - 1); }

void UZBBukva::Step(int index, int delta) {
  if (!currentDigits || index < 0 || static_cast<std::size_t>(index) >= currentDigits->size()) return;
  auto& value = (*currentDigits)[static_cast<std::size_t>(index)];
  // Start takes stored values without a range check, so the sum is made in 64 bits: near the int32
  // limit, adding 25 would overflow.
  value = plate_cells::Wrap(static_cast<std::int64_t>(value) + delta, kValueCount);
  UpdateDigit(index);
}

void UZBBukva::UpdateDigit(int index) {
  if (!currentDigits || index < 0 || static_cast<std::size_t>(index) >= digitRenderers.size() ||
      static_cast<std::size_t>(index) >= currentDigits->size())
    return;
  plate_cells::Show(digitRenderers[static_cast<std::size_t>(index)].get(),
                    (*currentDigits)[static_cast<std::size_t>(index)], digitSprites);
}

void UZBBukva::ChangePosUR() { MoveLetter({1.4f, -0.01f, -0.04f}); }
void UZBBukva::ChangePosFZ() { MoveLetter({-2.5f, -0.01f, -0.04f}); }

void UZBBukva::MoveLetter(Vector3 position) {
  // Cell index 2 exists only with three or more renderers; with fewer, both layouts leave the
  // plate as it is.
  if (digitRenderers.size() <= kMovedCell) return;
  plate_cells::SetLocalPosition(digitRenderers[kMovedCell], position);
}

std::vector<std::int32_t> UZBBukva::GetDigits() const { return currentDigits.value_or(std::vector<std::int32_t>{}); }

Vector3 UZBBukva::GetLetterPos() const {
  return digitRenderers.size() > kMovedCell ? plate_cells::LocalPosition(digitRenderers[kMovedCell]) : Vector3{};
}

void UZBBukva::Restore(std::vector<std::int32_t> values, float x, float y, float z) {
  if (!currentDigits) return;
  plate_cells::MergeInto(*currentDigits, values);
  MoveLetter({x, y, z});
  // Redrawing comes after the merge, so the cells show the restored values.
  for (std::size_t i = 0; i < digitRenderers.size(); ++i) UpdateDigit(static_cast<int>(i));
}

void UZBBukva::SaveData() {
  if (!currentDigits) return;
  const std::string saveName = GetSaveKey();
  for (std::size_t i = 0; i < currentDigits->size(); ++i)
    PlayerPrefs::SetInt(plate_cells::CellKey(kLetterKey, i, saveName), (*currentDigits)[i]);
  for (std::size_t i = 0; i < digitRenderers.size(); ++i)
    plate_cells::SavePosition(digitRenderers[i], kPosXKey, kPosYKey, kPosZKey, i, saveName);
  PlayerPrefs::Save();
}

}  // namespace cc
