#pragma once
// Tells the player once per run, on screen, that progress cannot be saved (a read-only or full
// store, a store that could not be opened), so a session is never played for nothing unawares.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Text;

class SaveProblemNotice : public Component {
 public:
  static constexpr const char* kMessageKey = "save.problem";
  static constexpr double kShownSeconds = 10.0;

  Ref<Text> noticeText;  // hidden until there is a problem

  void Start() override;
  void Update() override;

 private:
  double shownAt_ = -1;
};

}  // namespace cc
