/*
 * Shows a reward's icon and amount by fading a canvas group. Show and Hide switch blocksRaycasts
 * at once and leave the alpha to a coroutine; FadeTo stops the previous one first, so two fades do
 * not pull the alpha different ways.
 */
#include "rewards/claim_reward_panel.h"

#include <algorithm>
#include <string>

#include "platform/core/run_static.h"
#include "platform/core/time.h"

namespace cc {
namespace {
RunStatic<Ref<ClaimRewardPanel>> instance;
}

ClaimRewardPanel* ClaimRewardPanel::Instance() { return instance->get(); }

void ClaimRewardPanel::Awake() { *instance = this; }

void ClaimRewardPanel::Start() { Hide(true); }

void ClaimRewardPanel::Show(const RewardClassScript& reward) {
  if (Image* icon = iconImage.get()) icon->sprite = reward.type == RewardType::Car ? CarSprite : MoneySprite;
  if (Text* amount = amountText.get()) amount->text = std::to_string(reward.value);
  if (CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
  FadeTo(1);
}

void ClaimRewardPanel::Hide(bool instant) {
  CanvasGroup* group = canvasGroup.get();
  if (group != nullptr) group->blocksRaycasts = false;
  if (!instant) {
    FadeTo(0);
    return;
  }
  // A fade left running would go on changing the alpha after it is set to 0 below.
  if (fadeRoutine) StopCoroutine(fadeRoutine);
  fadeRoutine = {};
  if (group != nullptr) group->setAlpha(0);
}

void ClaimRewardPanel::FadeTo(float target) {
  if (fadeRoutine) StopCoroutine(fadeRoutine);
  fadeRoutine = {};
  fadeRoutine = StartCoroutine(Fade(target));
}

Routine ClaimRewardPanel::Fade(float target) {
  CanvasGroup* group = canvasGroup.get();
  // Fades from the present alpha, so a reversal does not jump: hiding at 0.4 with a duration of
  // 0.25 reaches 0.24 after 0.1 seconds.
  const float start = group != nullptr ? group->alpha() : target;
  float elapsed = 0;
  while (elapsed < fadeDuration) {
    elapsed += Time::deltaTime();
    if (CanvasGroup* current = canvasGroup.get())
      current->setAlpha(start + (target - start) * std::min(1.0f, elapsed / fadeDuration));
    co_await NextFrame();
  }
  // Lands exactly on the target, also when fadeDuration is zero and the loop never runs.
  if (CanvasGroup* current = canvasGroup.get()) current->setAlpha(target);
  fadeRoutine = {};
}

}  // namespace cc
