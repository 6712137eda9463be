/*
 * Previews a body colour and smoothness on the current car and mirrors any difference from the
 * bought paint as one entry in the shop basket. Start notes the original values, holds back the
 * car's stored record and connects the events; each preview then goes to the car and on to
 * UpdatePaintEntry. The entry's callbacks lead to CommitPaint, which makes the preview the new
 * original, or to RestorePaint, which goes back to it. OnDestroy rewrites the stored record if a
 * preview is still unpaid.
 */
#include "garage/body_painter.h"

#include <cmath>

#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_customization.h"
#include "platform/ui/localization.h"

namespace cc {

namespace {
// Applied to each channel separately: 0.500 and 0.505 count as the same, 0.50 and 0.52 as a
// change.
constexpr float kColorTolerance = 0.01f;

// A car never painted has the "unset" colour (white, zero alpha) in its record while its body
// shows its factory colour: that one is what undoing a preview must paint back, not an
// invisible white.
Color EnterColor(const CustomizationApplier* car, const CustomizationLoadout& loadout) {
  if (car == nullptr || !(loadout.paint == CustomizationLoadout::kUnsetPaint)) return loadout.paint;
  const CarBodyPaint* body = car->gameObject().GetComponentInChildren<CarBodyPaint>(true);
  return body != nullptr ? body->appliedColor : loadout.paint;
}
}  // namespace

void BodyPainter::Start() {
  // Leaving here keeps started_ false, so OnDestroy does not touch the stored record either.
  if (!picker || !customizationManager) {
    Log::Error("Назначьте ссылки в инспекторе!");
    return;
  }
  if (!shopSession) shopSession = FindObjectOfType<TuningShopSession>();

  CustomizationApplier* car = customizationManager->currentVehicle();
  const CustomizationLoadout loadout = car != nullptr ? car->loadout : CustomizationLoadout{};
  originalColor = previewColor = EnterColor(car, loadout);
  if (car != nullptr) storageKey_ = car->storageKey();
  // The car stores every previewed colour: until paid for, the disk keeps the bought one.
  if (!storageKey_.empty()) PlayerPrefs::HoldBack(storageKey_);
  if (Slider* slider = metallicSlider.get()) originalMetallic = slider->value();
  hasSlider_ = metallicSlider.get() != nullptr;
  previewMetallic_ = originalMetallic;

  suppressEvents = true;
  picker->setColor(originalColor);
  suppressEvents = false;

  picker->onColorChanged.AddListener(this, &BodyPainter::OnColorPreview);
  if (Button* buy = buyButton.get()) buy->onClick.AddListener(this, &BodyPainter::ConfirmPurchase);
  if (Button* cancel = cancelButton.get()) cancel->onClick.AddListener(this, &BodyPainter::CancelPainting);
  // Set last, so OnDestroy acts only after a complete set-up has noted the original values.
  started_ = true;
}

void BodyPainter::OnColorPreview(Color color) {
  if (suppressEvents) return;
  previewColor = color;
  if (CustomizationManager* manager = customizationManager.get(); manager != nullptr && manager->currentVehicle() != nullptr)
    manager->Paint(color);
  UpdatePaintEntry();
}

void BodyPainter::ChangeValue() {
  if (suppressEvents) return;
  CustomizationManager* manager = customizationManager.get();
  Slider* slider = metallicSlider.get();
  if (manager != nullptr && slider != nullptr) {
    previewMetallic_ = slider->value();
    manager->ChangeSmoothness(slider->value());
  }
  UpdatePaintEntry();
}

void BodyPainter::UpdatePaintEntry() {
  TuningShopSession* session = shopSession.get();
  if (session == nullptr) return;
  // Going back to the bought colour and smoothness by hand removes the entry, so the basket does
  // not charge for an unchanged car.
  if (IsSameAsEnter()) {
    session->ClearModuleEntry(PaintSlotId);
    return;
  }
  // The callbacks hold a Ref rather than a bare pointer: the basket may keep them longer than the
  // painter lives, and then they do nothing.
  const Ref<BodyPainter> self(this);
  session->SetModuleEntry(
      PaintSlotId, Translate(kEntryNameKey), paintPrice,
      [self] {
        if (BodyPainter* painter = self.get()) painter->CommitPaint();
      },
      [self] {
        if (BodyPainter* painter = self.get()) painter->RestorePaint();
      },
      false);
}

bool BodyPainter::ColorsClose(Color a, Color b) {
  return std::fabs(a.r - b.r) < kColorTolerance && std::fabs(a.g - b.g) < kColorTolerance &&
         std::fabs(a.b - b.b) < kColorTolerance && std::fabs(a.a - b.a) < kColorTolerance;
}

bool BodyPainter::IsSameAsEnter() const {
  const bool colorSame = ColorsClose(previewColor, originalColor);
  const Slider* slider = metallicSlider.get();
  // Without a slider the smoothness cannot be changed here, so the colour alone decides.
  if (slider == nullptr) return colorSame;
  return colorSame && Approximately(slider->value(), originalMetallic);
}

void BodyPainter::CommitPaint() {
  // Once the originals equal the preview, IsSameAsEnter holds and PutBoughtPaintBack finds nothing
  // pending.
  originalColor = previewColor;
  if (Slider* slider = metallicSlider.get()) originalMetallic = slider->value();
  hasSlider_ = metallicSlider.get() != nullptr;
  previewMetallic_ = originalMetallic;
  if (CustomizationManager* manager = customizationManager.get(); manager != nullptr && manager->currentVehicle() != nullptr) {
    manager->Paint(previewColor);
    manager->SaveLoadout();
  }
  // Comes after SaveLoadout, so that the held record being committed already includes this paint.
  if (!storageKey_.empty()) PlayerPrefs::CommitHeld(storageKey_);
  Log::Info("Покраска кузова сохранена.");
}

void BodyPainter::RestorePaint() {
  // If setting the picker or slider raises their change events, the flag makes the handlers return
  // at once, so the restore is not taken for a new preview.
  suppressEvents = true;
  previewColor = originalColor;
  if (ColorPicker* colorPicker = picker.get()) colorPicker->setColor(originalColor);
  if (Slider* slider = metallicSlider.get()) slider->setValue(originalMetallic);
  suppressEvents = false;
  previewMetallic_ = originalMetallic;

  // With the handlers suppressed, the car has to be repainted directly.
  CustomizationManager* manager = customizationManager.get();
  if (manager != nullptr && manager->currentVehicle() != nullptr) manager->Paint(originalColor);
  if (manager != nullptr && metallicSlider) manager->ChangeSmoothness(originalMetallic);
  Log::Info("Покраска кузова возвращена к исходной.");
}

void BodyPainter::ConfirmPurchase() {
  // Buys through the session's whole basket; CommitPaint is reached through the callback given
  // with the paint entry.
  if (TuningShopSession* session = shopSession.get()) session->BuyBasket();
}

void BodyPainter::CancelPainting() {
  if (TuningShopSession* session = shopSession.get()) session->RemoveFromBasket(PaintSlotId);
}

// The car stores every previewed colour at once; a garage left without paying (whatever way it
// is left) must not keep it, so the stored record gets the colour and smoothness it had back.
void BodyPainter::OnDestroy() {
  if (!started_ || storageKey_.empty()) return;
  // The rewrite comes before Release, so the record holds the bought paint by the time the hold
  // ends.
  PutBoughtPaintBack();
  PlayerPrefs::Release(storageKey_);
}

void BodyPainter::PutBoughtPaintBack() {
  const bool pending = !ColorsClose(previewColor, originalColor) || !Approximately(previewMetallic_, originalMetallic);
  if (!pending) return;
  if (!PlayerPrefs::HasKey(storageKey_)) return;
  Result<CustomizationLoadout> stored = CustomizationLoadout::FromJsonText(PlayerPrefs::GetString(storageKey_));
  if (!stored) return;  // unreadable: the kit keeps it aside; nothing of ours to put back
  // Starts from the stored loadout and replaces only paint and smoothness, so its other settings
  // survive.
  CustomizationLoadout loadout = stored.value();
  loadout.paint = originalColor;
  // Without a slider originalMetallic was never read from the car, and writing it would overwrite
  // the stored smoothness.
  if (hasSlider_) loadout.smoothness = originalMetallic;
  PlayerPrefs::SetString(storageKey_, loadout.ToJsonText());
  Log::Info("Покраска кузова возвращена к исходной.");
}

}  // namespace cc
