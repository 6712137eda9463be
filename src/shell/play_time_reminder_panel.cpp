/*
 * Ties the panel's button to Close, which dismisses the surviving reminder first and then destroys
 * the panel's own object.
 */
#include "shell/play_time_reminder_panel.h"

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "shell/play_time_notification.h"

namespace cc {

void PlayTimeReminderPanel::Start() {
  if (Button* ok = okButton.get())
    ok->onClick.AddListener(this, &PlayTimeReminderPanel::Close);
}

void PlayTimeReminderPanel::Close() {
  // Without a surviving reminder the panel still goes.
  if (PlayTimeNotification* reminder = PlayTimeNotification::Instance()) reminder->DismissNotification();
  Destroy(gameObject());
}

}  // namespace cc
