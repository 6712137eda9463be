/*
 * Keeps the region code as an index into a list of codes and mirrors it in the digit cells. Start
 * sizes the digits and loads the stored state; after that each accepted step moves the index,
 * redraws the cells and stores both. The index leads: whenever it names a code,
 * UpdateRegionalDisplay overwrites the first two digits from it, whatever was stored for them.
 */
#include "plates/regional_plate_controller.h"

#include <algorithm>
#include <charconv>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "plates/plate_cells.h"

namespace cc {
namespace {

std::string ClockText(float seconds) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built from the end it reports.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
  return std::string(buffer, result.ptr);
}

}  // namespace

void RegionalPlateController::Start() {
  if (digitRenderers.size() < 2 || digitSprites.size() < 10) {
    Log::Error("Настройте массивы digitRenderers (минимум 2 элемента) и digitSprites корректно на " + name() + "!");
    return;
  }
  // Needed before loading: the display and the save both give up without digits.
  currentDigits = std::vector<std::int32_t>(digitRenderers.size(), 0);
  LoadData();
  UpdateRegionalDisplay();
  Log::Info("Initial regional code for " + GetSaveKey() + ": " + std::to_string(ShownCode()) + " at index " +
            std::to_string(currentRegionalIndex));
}

void RegionalPlateController::LoadData() {
  const std::string saveName = GetSaveKey();
  // An empty list gives 0, which keeps the clamp's bounds in order. With the 19 default codes
  // `last` is 18, so a stored 25 loads as 18.
  const std::int32_t last = std::max<std::int32_t>(0, static_cast<std::int32_t>(regionalCodes.size()) - 1);
  currentRegionalIndex = std::clamp(PlayerPrefs::GetInt(kIndexKey + saveName, 0), 0, last);
  if (!currentDigits || currentDigits->size() < digitRenderers.size())
    currentDigits = std::vector<std::int32_t>(digitRenderers.size(), 0);
  // The first two stored digits last only if the index names no code, as with an empty list; cells
  // after them keep what is read here.
  for (std::size_t i = 0; i < currentDigits->size(); ++i) {
    (*currentDigits)[i] = PlayerPrefs::GetInt(plate_cells::CellKey(kDigitKey, i, saveName), 0);
    if (i < digitRenderers.size()) UpdateDigit(static_cast<int>(i), digitRenderers[i].get());
  }
  UpdateRegionalDisplay();
}

// Must name the same keys as SaveData, because the plate editor holds back exactly this list while
// a plate is unpaid.
std::vector<std::string> RegionalPlateController::StoredKeys() const {
  const std::string saveName = GetSaveKey();
  std::vector<std::string> keys{kIndexKey + saveName};
  if (currentDigits)
    for (std::size_t i = 0; i < currentDigits->size(); ++i) keys.push_back(plate_cells::CellKey(kDigitKey, i, saveName));
  return keys;
}

void RegionalPlateController::SaveData() {
  if (!currentDigits) return;
  const std::string saveName = GetSaveKey();
  PlayerPrefs::SetInt(kIndexKey + saveName, currentRegionalIndex);
  for (std::size_t i = 0; i < currentDigits->size(); ++i)
    PlayerPrefs::SetInt(plate_cells::CellKey(kDigitKey, i, saveName), (*currentDigits)[i]);
  PlayerPrefs::Save();
}

void RegionalPlateController::UpdateDigit(int index, SpriteRenderer* cell) {
  if (!currentDigits || index < 0 || static_cast<std::size_t>(index) >= digitRenderers.size() ||
      static_cast<std::size_t>(index) >= currentDigits->size())
    return;
  plate_cells::Show(cell, (*currentDigits)[static_cast<std::size_t>(index)], digitSprites);
}

void RegionalPlateController::UpdateRegionalDisplay() {
  if (!currentDigits || currentDigits->size() < 2) {
    Log::Error("currentDigits array is not properly initialized on " + GetSaveKey() + "!");
    return;
  }
  // An index from another device or an edited list may not name a code: the display stays.
  if (currentRegionalIndex < 0 || static_cast<std::size_t>(currentRegionalIndex) >= regionalCodes.size()) return;
  // 45 gives 4 and 5, 1 gives 0 and 1; a code has to lie within 0 to 99 for both to be single
  // digits.
  const std::int32_t code = regionalCodes[static_cast<std::size_t>(currentRegionalIndex)];
  (*currentDigits)[0] = code / 10;
  (*currentDigits)[1] = code % 10;
  UpdateDigit(0, digitRenderers[0].get());
  UpdateDigit(1, digitRenderers[1].get());
}

void RegionalPlateController::IncrementRegionalDigit() { Step(1); }
void RegionalPlateController::DecrementRegionalDigit() { Step(-1); }

void RegionalPlateController::Step(int delta) {
  if (digitRenderers.size() < 2 || regionalCodes.empty()) return;
  const float now = Time::time();
  // After a step at 5.0 s a press at 5.05 is dropped and one at 5.2 counts. Dropped presses leave
  // lastUpdateTime alone, so rapid pressing does not lengthen the pause.
  if (now - lastUpdateTime <= updateCooldown) return;
  const auto count = static_cast<std::int32_t>(regionalCodes.size());
  // Wraps at both ends: with 19 codes, -1 from index 0 gives 18 and +1 from 18 gives 0. The sum is
  // taken in 64 bits so it cannot overflow.
  currentRegionalIndex = plate_cells::Wrap(static_cast<std::int64_t>(currentRegionalIndex) + delta, count);
  UpdateRegionalDisplay();
  // Comes after the display update, which sets the digits that are stored here.
  SaveData();
  Log::Info("New regional code for " + GetSaveKey() + ": " + std::to_string(ShownCode()) + " at index " +
            std::to_string(currentRegionalIndex) + " (Time: " + ClockText(now) + ")");
  lastUpdateTime = now;
}

std::int32_t RegionalPlateController::ShownCode() const {
  if (!currentDigits || currentDigits->size() < 2) return 0;
  return 10 * (*currentDigits)[0] + (*currentDigits)[1];
}

}  // namespace cc
