#pragma once
// The garage's plate editor. When the car reaches its trigger volume it finds the car's three
// plate controllers, backs the plate up and binds the editing buttons. Every edit is a preview
// that puts one "Номер: смена" entry into the shop basket; buying stores the plate, rolling back
// puts the plate, the region and the moved buttons back as they were when the editing began.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_button.h"

namespace cc {

class RegionalPlateController;
class TuningShopSession;
class UZBBukva;
class UzbDigit;

class TuningManager : public Component {
 public:
  static constexpr const char* PlateSlotId = "plate";
  static constexpr const char* kEntryNameKey = "garage.plateEntry";  // the basket line's name

  Ref<UzbDigit> currentPlateController;
  Ref<UZBBukva> currentLetterController;
  Ref<RegionalPlateController> _regionObject;
  Ref<TuningShopSession> shopSession;
  Ref<Button> confirmButton;
  Ref<Button> cancelButton;
  std::int32_t totalTuningPrice = 1500;
  std::vector<Ref<Button>> incrementButtons;
  std::vector<Ref<Button>> decrementButtons;
  std::optional<std::vector<Ref<Button>>> letterIncrementButtons;
  std::optional<std::vector<Ref<Button>>> letterDecrementButtons;
  Ref<Button> URnomer;
  Ref<Button> FZnomer;
  Ref<GameObject> DigitHolderForUR;
  Ref<Button> IncrRegion;
  Ref<Button> DecrRegion;

  std::vector<std::int32_t> backupDigits;
  std::vector<Vector3> backupDigitPositions;
  std::vector<std::int32_t> backupLetters;
  Vector3 backupLetterPos;
  std::int32_t backupRegionIndex = 0;
  Vector3 backupHolderPos;
  Vector3 backupLetterBtnInc;
  Vector3 backupLetterBtnDec;
  bool hasLetterBtnBackup = false;
  bool plateEntryActive = false;

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

  void MakeBackup();
  void ActivateTuningUI();
  void URButton();
  void FZButton();
  void OnUR();
  void OnFZ();
  void SetLetterButton2(Vector3 upPosition, Vector3 downPosition);
  bool HasLetterButton(int index) const;
  void RegisterPlateEntry();
  void CommitPlate();
  void RestorePlate();
  void ConfirmPurchase();
  void CancelTuning();
  // Puts the screen's digit group and letter buttons where the car's plate layout has them, and
  // marks the layout button of that layout (the plate may have been bought in either).
  void ArrangeScreenForPlate();
  void MarkLayoutButtons();

  static constexpr Color kChosenLayoutTint{0.85f, 0.6f, 0.1f, 1};
  static constexpr Color kOtherLayoutTint{0.3f, 0.32f, 0.36f, 1};

  static std::optional<std::vector<std::int32_t>> CloneInts(const std::optional<std::vector<std::int32_t>>& values) {
    return values;
  }
  static std::optional<std::vector<Vector3>> ClonePositions(const std::optional<std::vector<Vector3>>& positions) {
    return positions;
  }

 private:
  // Region steps store themselves: while the plate is edited they are previews the disk must not
  // get, so their keys are held until the plate is bought or put back.
  void HoldRegionKeys();
  void ReleaseRegionKeys();
  std::vector<std::string> heldRegionKeys_;

  void Bind(const Ref<Button>& button, void (*action)(TuningManager&, int), int index);
  Button* LetterButton(const std::optional<std::vector<Ref<Button>>>& buttons, int index) const;
};

}  // namespace cc
