#pragma once
// A one-line text input. The character limit counts characters (Unicode code points of the UTF-8
// text), not bytes, so a Cyrillic nickname gets as many letters as a Latin one.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/ui_event.h"
#include "platform/ui/ui_selectable.h"

namespace cc {

class InputField : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;  // Enter pressed in the field

  const std::string& text() const { return text_; }
  // Cut to the character limit; notifies onValueChanged when the stored text changes.
  void setText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

  // 0 means no limit. Lowering the limit cuts the current text.
  int characterLimit() const { return characterLimit_; }
  void setCharacterLimit(int limit);

  // Typing from the renderer; ignored while the field is not usable.
  void Type(std::string_view typed);   // appends what still fits under the limit
  void Backspace();                    // removes the last character
  void EndEdit();                      // the player leaves the field: raises onEndEdit
  void Submit();                       // the player presses Enter: raises onEndEdit, then onSubmit

  // Number of characters of a UTF-8 text; a stray byte counts as one.
  static std::size_t CharacterCount(std::string_view utf8);
  // The longest prefix of at most `characters` characters, never splitting one.
  static std::string_view Truncate(std::string_view utf8, std::size_t characters);

 private:
  void Set(std::string_view text, bool notify);

  std::string text_;
  int characterLimit_ = 0;
};

}  // namespace cc
