/*
 * Fills the nickname field from the preferences store on start, then writes each edit straight
 * back.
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
  // Added after the stored name is put in, so filling the field does not reach SaveData.
  input->onValueChanged.AddListener(this, &NameSave::SaveData);
}

void NameSave::SaveData(const std::string& input) {
  PlayerPrefs::SetString(SaveKey, input);
  PlayerPrefs::Save();
  Log::Info("Ник сохранен: " + input);
}

}  // namespace cc
