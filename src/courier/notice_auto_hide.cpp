/*
 * Times each active notice in unscaled time, hides it after showFor seconds, and restarts its
 * timer whenever it is found inactive.
 */
#include "courier/notice_auto_hide.h"

#include "platform/core/time.h"

namespace cc {

void NoticeAutoHide::Update() {
  // Timers pair with notices by index; added ones start at zero.
  shownFor_.resize(notices.size(), 0.0f);
  for (std::size_t k = 0; k < notices.size(); ++k) {
    GameObject* notice = notices[k].get();
    if (notice == nullptr || !notice->activeSelf()) {
      shownFor_[k] = 0;
      continue;
    }
    shownFor_[k] += Time::unscaledDeltaTime();
    if (shownFor_[k] >= showFor) {
      notice->SetActive(false);
      shownFor_[k] = 0;
    }
  }
}

}  // namespace cc
