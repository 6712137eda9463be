/*
 * Holds a UTF-8 text and edits it by whole characters, found by scanning its bytes. Every change
 * goes through Set, which cuts to the limit first and then notifies only if the result differs
 * from the stored text. The player's actions check that the field is usable; setting the text from
 * code does not.
 */
#include "platform/ui/ui_input_field.h"

namespace cc {
namespace {

// Continuation bytes have the bits 10xxxxxx: in a two-byte Cyrillic letter 0xD0 leads and 0xB0
// continues.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the character starting at `at`: its lead byte and the continuation bytes that
// follow (at most three), so broken sequences still advance.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() && length < 4 && IsContinuation(static_cast<unsigned char>(text[at + length])))
    ++length;
  return length;
}

}  // namespace

std::size_t InputField::CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < utf8.size(); at += CharacterLength(utf8, at)) ++count;
  return count;
}

std::string_view InputField::Truncate(std::string_view utf8, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t count = 0; at < utf8.size() && count < characters; ++count) at += CharacterLength(utf8, at);
  return utf8.substr(0, at);
}

void InputField::Set(std::string_view text, bool notify) {
  const std::string_view kept = characterLimit_ > 0 ? Truncate(text, static_cast<std::size_t>(characterLimit_)) : text;
  if (kept == text_) return;
  text_.assign(kept);
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::setCharacterLimit(int limit) {
  characterLimit_ = limit > 0 ? limit : 0;
  // Passes a copy, so the view that Set cuts and assigns does not point into text_ itself.
  Set(std::string(text_), true);
}

void InputField::Type(std::string_view typed) {
  if (!IsInteractable() || typed.empty()) return;
  // The joined text is cut at its end: with limit 5, typing "xyz" after "abcd" leaves "abcdx".
  Set(text_ + std::string(typed), true);
}

void InputField::Backspace() {
  if (!IsInteractable() || text_.empty()) return;
  const std::size_t count = CharacterCount(text_);
  // A text that is not empty has at least one character, so count - 1 cannot wrap around.
  Set(std::string(Truncate(text_, count - 1)), true);
}

void InputField::EndEdit() {
  if (!IsInteractable()) return;
  onEndEdit.Invoke(text_);
}

void InputField::Submit() {
  if (!IsInteractable()) return;
  onEndEdit.Invoke(text_);
  onSubmit.Invoke(text_);
}

}  // namespace cc
