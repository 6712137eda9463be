#pragma once
// The player's nickname field: at most 11 characters, saved at every edit.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_input_field.h"

namespace cc {

class NameSave : public Component {
 public:
  static constexpr const char* SaveKey = "PlayerNickname";
  static constexpr int kCharacterLimit = 11;

  Ref<InputField> field;

  void Start() override;
  void SaveData(const std::string& input);
};

}  // namespace cc
