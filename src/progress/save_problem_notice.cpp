/*
 * Polls the preferences store for a write problem and, at the first one found in the run, shows a
 * localized text for kShownSeconds before hiding it.
 */
#include "progress/save_problem_notice.h"

#include "platform/core/log.h"
#include "platform/core/run_static.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/localized_text.h"

namespace cc {
namespace {
// Once per run, whichever scene's notice sees the problem first.
RunStatic<bool> shownThisRun;
}  // namespace

void SaveProblemNotice::Start() {
  if (noticeText) noticeText->gameObject().SetActive(false);
}

void SaveProblemNotice::Update() {
  if (!noticeText) return;
  // A negative shownAt_ means this notice has not been shown yet. Once it is set, Update only
  // handles the hiding and never reaches the check for problems again.
  if (shownAt_ >= 0) {
    if (Time::realtimeSinceStartupAsDouble() - shownAt_ >= kShownSeconds) noticeText->gameObject().SetActive(false);
    return;
  }
  if (shownThisRun.Get()) return;
  const std::string problem = PlayerPrefs::WriteProblem();
  if (problem.empty()) return;
  shownThisRun = true;
  shownAt_ = Time::realtimeSinceStartupAsDouble();
  Localize(*noticeText, kMessageKey);
  noticeText->gameObject().SetActive(true);
  Log::Warning("Shown to the player: " + noticeText->text + " (" + problem + ")");
}

}  // namespace cc
