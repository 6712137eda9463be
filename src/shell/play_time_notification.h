#pragma once
// The play-time reminder: after half an hour of game time (counted across scenes) it puts a copy
// of its reminder panel into the scene; dismissing it starts a new count.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class PlayTimeNotification : public Component {
 public:
  // The reminder that survives scene changes, or none.
  static PlayTimeNotification* Instance();

  float notificationDelay = 1800;
  Ref<GameObject> notificationPanelTemplate;  // kept under this object, so it survives with it
  float elapsedTime = 0;
  bool notificationShown = false;

  void Awake() override;
  void Update() override;

  void ShowNotification();
  void DismissNotification();
  void ResetTimer();
  float GetElapsedTime() const { return elapsedTime; }
};

}  // namespace cc
