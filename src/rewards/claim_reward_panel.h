#pragma once
// The pop-up that shows what a daily reward claim just gave, faded in and out over game time.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "rewards/reward_class_script.h"

namespace cc {

class ClaimRewardPanel : public Component {
 public:
  // The panel created last, or none.
  static ClaimRewardPanel* Instance();

  Ref<Image> iconImage;
  Ref<Text> amountText;
  Ref<CanvasGroup> canvasGroup;
  SpritePtr MoneySprite;
  SpritePtr CarSprite;
  float fadeDuration = 0.25f;

  void Awake() override;
  void Start() override;

  void Show(const RewardClassScript& reward);
  void Hide(bool instant);
  bool fading() const { return static_cast<bool>(fadeRoutine); }

 private:
  void FadeTo(float target);
  Routine Fade(float target);

  CoroutineHandle fadeRoutine;
};

}  // namespace cc
