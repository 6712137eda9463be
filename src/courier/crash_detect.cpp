/*
 * Closes the run of points when a body tagged as traffic enters the trigger: the score is read,
 * compared with the best, then reset and announced. The best score is loaded at Start, so later
 * crashes are measured against the stored value.
 */
#include "courier/crash_detect.h"

#include <cmath>

#include "courier/courier_tags.h"
#include "courier/crash_notice.h"
#include "courier/score_manager.h"
#include "platform/base/text.h"
#include "platform/physics/physics.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"

namespace cc {

void CrashDetect::Start() { LoadScore(); }

void CrashDetect::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(courier_tags::kTraffic)) return;
  ScoreManager* score = scoreManager.get();
  if (score == nullptr) return;
  // Taken before the reset below, since the record and the notice both need it. Fractions are
  // dropped: 1234.9 counts as 1234.
  const auto reached = static_cast<std::int32_t>(std::trunc(score->ScoreAC));
  if (reached > MaxScore) {
    MaxScore = reached;
    if (Text* text = MaxText.get()) text->text = FormatInt64(MaxScore, "N0");
    SaveScore();
  }
  score->ScoreAC = 0;
  score->StopScore();
  if (Text* text = score->scoreText.get()) text->text.assign(1, '0');  // not = "0": GCC 12 warns falsely at -O3
  // Called for a run of 0 as well; Show ignores it.
  if (CrashNotice* notice = crashNotice.get()) notice->Show(reached);
}

void CrashDetect::LoadScore() {
  // With nothing stored, MaxScore and both texts keep the values they were set up with.
  if (!PlayerPrefs::HasKey(_keyScore)) return;
  MaxScore = PlayerPrefs::GetInt(_keyScore, MaxScore);
  Text* text = MaxText.get();
  if (text != nullptr) text->text = FormatInt64(MaxScore, "N0");
  if (Text* second = MaxText2.get(); second != nullptr && text != nullptr) second->text = text->text;
}

void CrashDetect::SaveScore() { PlayerPrefs::SetInt(_keyScore, MaxScore); }

}  // namespace cc
