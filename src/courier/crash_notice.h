#pragma once
// Tells the player that a crash ended their run of near-miss points: a notice naming the points
// the run had reached, and a crash sound. The notice hides itself after a few seconds.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class AudioSource;
class Text;

class CrashNotice : public Component {
 public:
  Ref<GameObject> notice;
  Ref<Text> noticeText;  // filled from the "map.crashRunEnded" text with the points
  Ref<AudioSource> crashSound;
  float showFor = 3;  // seconds of real time

  // A run that had reached `points` (more than 0) ended in a crash.
  void Show(std::int32_t points);
  bool showing() const;

  void Update() override;

 private:
  float shownFor_ = 0;
};

}  // namespace cc
