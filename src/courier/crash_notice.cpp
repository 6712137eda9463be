/*
 * Shows a panel with the lost run's points, plays a sound, and hides the panel once its time is
 * up. Text, panel and sound are each optional.
 */
#include "courier/crash_notice.h"

#include "platform/audio/audio_source.h"
#include "platform/base/text.h"
#include "platform/core/time.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_text.h"

namespace cc {

void CrashNotice::Show(std::int32_t points) {
  if (points <= 0) return;
  if (Text* text = noticeText.get())
    text->text = Localization::FormatArguments(Localization::GetString("Map", "map.crashRunEnded"), {FormatInt64(points, "N0")});
  if (GameObject* panel = notice.get()) panel->SetActive(true);
  if (AudioSource* sound = crashSound.get()) sound->Play();
  // A second crash while the notice is up gives it the full time again.
  shownFor_ = 0;
}

bool CrashNotice::showing() const {
  const GameObject* panel = notice.get();
  return panel != nullptr && panel->activeSelf();
}

void CrashNotice::Update() {
  GameObject* panel = notice.get();
  if (panel == nullptr || !panel->activeSelf()) return;
  // Unscaled time, so the notice still runs out while the game is slowed or paused by its time
  // scale.
  shownFor_ += Time::unscaledDeltaTime();
  if (shownFor_ >= showFor) panel->SetActive(false);
}

}  // namespace cc
