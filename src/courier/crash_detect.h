#pragma once
// A crash into traffic ends the run of points: the score is closed, kept as the best score in
// the preferences store when it beats it, and reset to 0; a run that had points says so on
// screen with a sound.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class CrashNotice;
class ScoreManager;
class Text;

class CrashDetect : public Component {
 public:
  static constexpr const char* _keyScore = "scoreMaximum";

  Ref<ScoreManager> scoreManager;
  std::int32_t MaxScore = 0;
  Ref<Text> MaxText;
  Ref<Text> MaxText2;
  Ref<CrashNotice> crashNotice;  // may be none

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void LoadScore();
  void SaveScore();
};

}  // namespace cc
