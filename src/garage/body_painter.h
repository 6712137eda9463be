#pragma once
// The garage's paint station: the player picks a body colour and a smoothness, sees both on the
// car at once, and buys the change through the shop basket as its "paint" entry, or undoes it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cc {

class Button;
class ColorPicker;
class CustomizationManager;
class Slider;
class TuningShopSession;

class BodyPainter : public Component {
 public:
  static constexpr std::string_view PaintSlotId = "paint";
  static constexpr std::string_view kEntryNameKey = "garage.paintEntry";  // the basket line's name

  Ref<ColorPicker> picker;
  Ref<CustomizationManager> customizationManager;
  std::int32_t paintPrice = 500;
  Ref<Slider> metallicSlider;
  Ref<Button> buyButton;
  Ref<Button> cancelButton;
  Ref<TuningShopSession> shopSession;

  Color originalColor{1, 1, 1, 0};
  Color previewColor{1, 1, 1, 0};
  float originalMetallic = 0;
  bool suppressEvents = false;

  void Start() override;
  void OnDestroy() override;

  void ChangeValue();  // the smoothness slider's change handler
  void ConfirmPurchase();
  void CancelPainting();

  void OnColorPreview(Color color);  // the picker's change handler
  void UpdatePaintEntry();
  bool IsSameAsEnter() const;
  static bool ColorsClose(Color a, Color b);
  void CommitPaint();
  void RestorePaint();

 private:
  void PutBoughtPaintBack();

  bool started_ = false;
  bool hasSlider_ = false;
  // What the car shows now, so that a garage left with an unpaid preview can put the stored
  // record back even when the slider and the car are already gone.
  float previewMetallic_ = 0;
  std::string storageKey_;
};

}  // namespace cc
