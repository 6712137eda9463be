/*
 * Runs once a frame and copies the values of the car being edited from the plate editor's
 * controllers into text cells. LateUpdate reads the digits, letters and region code afresh, turns
 * each into a character and hands it to Follow with the button it belongs to. Follow decides
 * whether the cell is visible and puts it at the button's horizontal place. No value is kept
 * between frames, so a new car or layout shows by itself.
 */
#include "plates/plate_cell_labels.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect_transform.h"
#include "plates/regional_plate_controller.h"
#include "plates/tuning_manager.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"

namespace cc {
namespace {

// A value outside 0 to 9 gives "?" instead of some other character: 7 gives "7", 12 gives "?".
std::string Digit(std::int32_t value) { return value >= 0 && value <= 9 ? std::string(1, static_cast<char>('0' + value)) : "?"; }
std::string Letter(std::int32_t value) {
  return value >= 0 && value <= 25 ? std::string(1, static_cast<char>('A' + value)) : "?";
}

// The cell and button lists may differ in length; an index past the buttons gives null, and Follow
// then hides that cell.
const Button* At(const std::vector<Ref<Button>>& buttons, std::size_t i) { return i < buttons.size() ? buttons[i].get() : nullptr; }

}  // namespace

void PlateCellLabels::Follow(Text* cell, const Button* button, const std::string& shown) {
  if (cell == nullptr) return;
  const bool on = button != nullptr && button->gameObject().activeInHierarchy() && !shown.empty();
  // SetActive is called only on a change, since this runs for every cell each frame.
  if (cell->gameObject().activeSelf() != on) cell->gameObject().SetActive(on);
  if (!on) return;
  cell->text = shown;
  RectTransform* place = cell->GetComponent<RectTransform>();
  const RectTransform* arrow = button->GetComponent<RectTransform>();
  const RectTransform* editorRect = GetComponent<RectTransform>();
  if (place == nullptr || arrow == nullptr || editorRect == nullptr) return;
  // Both rectangles in window pixels; the cell's offset from the editor's centre is in layout
  // units, so the canvas's scale comes off.
  const ScreenRect over = arrow->ScreenRectangle();
  // A scale of zero or less would spoil the division, so 1 stands in. With an arrow centred at
  // 700, the editor at 640 and a scale of 2, the cell goes to x = 30.
  const float scale = editorRect->ScaleFactor() > 0 ? editorRect->ScaleFactor() : 1;
  place->anchoredPosition = {(over.xMin + over.width / 2 - editorRect->ScreenPosition().x) / scale, row};
}

void PlateCellLabels::LateUpdate() {
  TuningManager* source = editor.get();
  if (source == nullptr) return;
  const UzbDigit* digits = source->currentPlateController.get();
  const UZBBukva* letters = source->currentLetterController.get();
  const std::vector<std::int32_t> digitValues = digits != nullptr ? digits->GetDigits() : std::vector<std::int32_t>{};
  for (std::size_t i = 0; i < digitCells.size(); ++i)
    Follow(digitCells[i].get(), At(source->incrementButtons, i), i < digitValues.size() ? Digit(digitValues[i]) : "");
  const std::vector<std::int32_t> letterValues = letters != nullptr ? letters->GetDigits() : std::vector<std::int32_t>{};
  for (std::size_t i = 0; i < letterCells.size(); ++i)
    Follow(letterCells[i].get(), source->letterIncrementButtons ? At(*source->letterIncrementButtons, i) : nullptr,
           i < letterValues.size() ? Letter(letterValues[i]) : "");
  // Stays empty without a region controller, which makes Follow hide the cell.
  std::string region;
  if (const RegionalPlateController* code = source->_regionObject.get()) {
    const std::int32_t shown = code->ShownCode();
    // Split into two characters so that a code below 10 keeps its leading zero: 1 gives "01".
    region = Digit((shown / 10) % 10) + Digit(shown % 10);
  }
  Follow(regionCell.get(), source->IncrRegion.get(), region);
}

}  // namespace cc
