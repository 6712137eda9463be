/*
 * Rebuilds the label's text from the live controllers on every LateUpdate, so edits show without
 * any notification. Describe gathers digit and letter cells into one list with their x positions
 * and sorts it, which lets the text follow the cells when a layout moves them.
 */
#include "plates/plate_preview_text.h"

#include <algorithm>
#include <vector>

#include "plates/regional_plate_controller.h"
#include "plates/tuning_manager.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"

namespace cc {

void PlatePreviewText::LateUpdate() {
  Text* label = text.get();
  TuningManager* source = editor.get();
  if (label == nullptr || source == nullptr) return;
  // The digit controller decides whether there is a plate to read; letters or region may be null,
  // and Describe then leaves that part out.
  label->text = source->currentPlateController
                    ? Describe(source->currentPlateController.get(), source->currentLetterController.get(),
                               source->_regionObject.get())
                    : "";
}

std::string PlatePreviewText::Describe(const UzbDigit* digits, const UZBBukva* letters,
                                       const RegionalPlateController* region) {
  struct Glyph {
    float x;
    char shown;
    bool letter;
  };
  std::vector<Glyph> glyphs;
  if (digits != nullptr) {
    const auto values = digits->GetDigits();
    const auto positions = digits->GetPositions();
    // A digit without a position cannot be placed in the row, so the shorter list sets the end.
    for (std::size_t i = 0; i < values.size() && i < positions.size(); ++i)
      glyphs.push_back({positions[i].x, values[i] >= 0 && values[i] <= 9 ? static_cast<char>('0' + values[i]) : '?', false});
  }
  if (letters != nullptr) {
    const auto values = letters->GetDigits();
    for (std::size_t i = 0; i < values.size() && i < letters->digitRenderers.size(); ++i) {
      const auto& cell = letters->digitRenderers[i];
      if (!cell) continue;
      // This local x is compared directly with the digits' x, so both must be measured on the same
      // scale.
      glyphs.push_back({cell->transform().localPosition().x,
                        values[i] >= 0 && values[i] <= 25 ? static_cast<char>('A' + values[i]) : '?', true});
    }
  }
  // Cells with equal x keep the order they were gathered in: digits before letters, then by index.
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
  std::string shown;
  if (region != nullptr) {
    const std::int32_t code = region->ShownCode();
    // Two separate characters keep the leading zero: 5 gives "05". The outer remainder holds the
    // tens to one digit, so 123 would give "23".
    shown += static_cast<char>('0' + (code / 10) % 10);
    shown += static_cast<char>('0' + code % 10);
    shown += " |";
  }
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // A space where the row turns from letters to digits or back, as on the plate.
    if (i == 0 || glyphs[i].letter != glyphs[i - 1].letter) shown += ' ';
    shown += glyphs[i].shown;
  }
  return shown;
}

}  // namespace cc
