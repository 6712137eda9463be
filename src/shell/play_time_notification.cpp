/*
 * Counts game time in one surviving object and shows a reminder when the delay is reached. Awake
 * makes the first instance the shared one and keeps it across scenes; later ones destroy
 * themselves. Update counts until ShowNotification sets notificationShown, and counting resumes
 * only after ResetTimer, which DismissNotification calls.
 */
#include "shell/play_time_notification.h"

#include <cmath>

#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/run_static.h"
#include "platform/core/time.h"

namespace cc {
namespace {

RunStatic<Ref<PlayTimeNotification>> instance;

// "hh:mm:ss" of a time span's hours, minutes and seconds components.
std::string TimeOfDay(float seconds) {
  // Invalid or negative times count as 0. A total of 1800 gives "00:30:00"; hours wrap after a
  // day, so 90000 gives "01:00:00".
  const long long total = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
  return FormatIndexed("{0:D2}:{1:D2}:{2:D2}", (total / 3600) % 24, (total / 60) % 60, total % 60);
}

}  // namespace

PlayTimeNotification* PlayTimeNotification::Instance() { return instance->get(); }

void PlayTimeNotification::Awake() {
  // Every visit to the menu builds a reminder; the one already counting keeps the play time.
  if (PlayTimeNotification* live = Instance(); live != nullptr && live != this) {
    Destroy(gameObject());
    return;
  }
  *instance = this;
  DontDestroyOnLoad(gameObject());
}

void PlayTimeNotification::Update() {
  // The instance check keeps a duplicate from counting while its destruction is pending.
  if (notificationShown || Instance() != this) return;
  elapsedTime += Time::deltaTime();
  if (elapsedTime >= notificationDelay) ShowNotification();
}

void PlayTimeNotification::ShowNotification() {
  if (notificationShown) return;
  // Set before the panel is copied, so the reminder counts as shown even without a template and
  // Update does not repeat it each frame.
  notificationShown = true;
  if (GameObject* original = notificationPanelTemplate.get()) {
    if (GameObject* copy = Instantiate(*original)) copy->SetActive(true);
  }
  Log::Info("[PlayTimeNotification] Notification shown at " + TimeOfDay(elapsedTime) + ".");
}

void PlayTimeNotification::DismissNotification() {
  Log::Info("[PlayTimeNotification] Notification dismissed by player.");
  ResetTimer();
}

void PlayTimeNotification::ResetTimer() {
  elapsedTime = 0;
  notificationShown = false;
  Log::Info("[PlayTimeNotification] Timer reset.");
}

}  // namespace cc
