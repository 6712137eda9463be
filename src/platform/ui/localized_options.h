#pragma once
// Keeps the options of a drop-down list in the player's language: each option is a string-table
// key, and the shown texts follow every change of the language (the chosen index stays).

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace cc {

class LocalizedOptions : public Component {
 public:
  std::vector<std::string> keys;  // one per option, in order

  void LateUpdate() override { Apply(); }
  // Writes the options' texts now, when the language or the keys changed since the last time.
  void Apply();

 private:
  std::string appliedLocale_;
  std::size_t appliedCount_ = 0;
};

}  // namespace cc
