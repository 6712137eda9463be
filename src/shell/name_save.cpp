/*
 * Loads the stored nickname into the input field, then writes every change back through SaveData.
 */
#include "shell/name_save.h"

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace cc {

void NameSave::Start() {
  InputField* input = field.get();
  if (input == nullptr) {
    Log::Warning("NameSave: no nickname field assigned");
    return;
  }
  input->setCharacterLimit(kCharacterLimit);
  if (PlayerPrefs::HasKey(SaveKey)) input->setText(PlayerPrefs::GetString(SaveKey));
  // Attached after the stored name is filled in, so restoring it does not trigger a save. The Ref
  // check covers an event arriving after this component is gone.
  token_ = input->onValueChanged.AddListener([self = Ref<NameSave>(this)](const std::string& text) {
    if (self) self->SaveData(text);
  });
}

void NameSave::OnDestroy() {
  if (InputField* input = field.get(); input != nullptr && token_ != 0) input->onValueChanged.RemoveListener(token_);
}

void NameSave::SaveData(const std::string& input) {
  PlayerPrefs::SetString(SaveKey, input);
  PlayerPrefs::Save();
  Log::Info("Ник сохранен: " + input);
}

}  // namespace cc
