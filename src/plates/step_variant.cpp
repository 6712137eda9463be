/*
 * Keeps one model of a list active according to an index, with behaviour() choosing between two
 * ways of stepping. Storing kinds swap two models and save at once; the other kind redraws the
 * whole list and leaves saving to an outside call of SaveData.
 */
#include "plates/step_variant.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace cc {

void StepVariant::Start() {
  LoadData();
  RefreshVisuals();
}

void StepVariant::LoadData() {
  const std::string key = SaveKey();
  // Kinds without the flag read the key regardless and fall back to 0 when it is absent.
  if (!behaviour().readsOnlyStoredKey || PlayerPrefs::HasKey(key)) currentOb = PlayerPrefs::GetInt(key, 0);
}

void StepVariant::SaveData() {
  PlayerPrefs::SetInt(SaveKey(), currentOb);
  if (behaviour().flushes) PlayerPrefs::Save();
}

void StepVariant::RefreshVisuals() {
  for (std::size_t i = 0; i < oblisovkaS.size(); ++i)
    if (GameObject* variant = oblisovkaS[i].get()) variant->SetActive(static_cast<std::int32_t>(i) == currentOb);
}

void StepVariant::Switch(std::int32_t index, bool on) {
  if (index < 0 || index >= VariantCount()) return;
  if (GameObject* variant = oblisovkaS[static_cast<std::size_t>(index)].get()) variant->SetActive(on);
}

void StepVariant::UpOblisovka() {
  const Behaviour kind = behaviour();
  if (currentOb < VariantCount() - 1) {
    if (kind.stepsStore) {
      // The old model must go off before the index moves, since Switch works by index and touches
      // no other entry.
      Switch(currentOb, false);
      ++currentOb;
      Switch(currentOb, true);
    } else {
      ++currentOb;
      RefreshVisuals();
    }
  } else if (kind.topWarning != nullptr) {
    Log::Warning(kind.topWarning);
  }
  // This also runs when the step was refused at the end, so the current index is written again.
  if (kind.stepsStore) SaveData();
}

void StepVariant::DownOblisovka() {
  const Behaviour kind = behaviour();
  if (currentOb > 0) {
    if (kind.stepsStore) {
      Switch(currentOb, false);
      --currentOb;
      Switch(currentOb, true);
    } else {
      --currentOb;
      RefreshVisuals();
    }
  } else if (kind.bottomWarning != nullptr) {
    Log::Warning(kind.bottomWarning);
  }
  if (kind.stepsStore) SaveData();
}

void StepVariant::SetOblisovka(std::int32_t index) {
  // The inner maximum keeps the bounds in order for an empty list. With four models, 9 becomes 3
  // and -1 becomes 0; nothing is stored here.
  currentOb = std::clamp(index, 0, std::max(0, VariantCount() - 1));
  RefreshVisuals();
}

}  // namespace cc
