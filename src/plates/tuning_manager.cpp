/*
 * Runs the plate editor for the car that enters its volume. Entering finds the car's controllers,
 * fits the screen to the plate's layout, takes a backup and binds the buttons. Each button changes
 * the live plate at once and then puts an entry in the shop session's basket, with CommitPlate and
 * RestorePlate as its callbacks. Committing stores the plate and takes a new backup; restoring
 * returns to the last one. plateEntryActive marks an entry that is still open and protects its
 * backup.
 */
#include "plates/tuning_manager.h"

#include "analytics/analytics_data_collector.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_image.h"
#include "plates/regional_plate_controller.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"
#include "platform/ui/localization.h"

namespace cc {
namespace {

// The two layouts mirror each other: x changes sign while the heights stay the same.
constexpr Vector3 kHolderUR{-64, 19, 0};
constexpr Vector3 kHolderFZ{64, 19, 0};
constexpr Vector3 kLetterUpUR{183, 410, 0};
constexpr Vector3 kLetterDownUR{183, -288, 0};
constexpr Vector3 kLetterUpFZ{-183, 410, 0};
constexpr Vector3 kLetterDownFZ{-183, -288, 0};

}  // namespace

void TuningManager::Start() {
  // A session already assigned is kept; the scene is searched only when there is none.
  if (!shopSession) shopSession = FindObjectOfType<TuningShopSession>();
  if (Button* buy = confirmButton.get())
    buy->onClick.AddListener(this, &TuningManager::ConfirmPurchase);
  if (Button* cancel = cancelButton.get())
    cancel->onClick.AddListener(this, &TuningManager::CancelTuning);
  AnalyticsDataCollector::Instance().OnGarageEnter();
  // The volume listens once every plate controller of the scene has loaded (they load on start).
  for (Collider* volume : gameObject().GetComponents<Collider>())
    if (volume->isTrigger()) volume->setEnabled(true);
}

void TuningManager::OnTriggerEnter(Collider& other) {
  GameObject& car = other.gameObject();
  currentPlateController = car.GetComponentInParent<UzbDigit>();
  currentLetterController = car.GetComponentInParent<UZBBukva>();
  _regionObject = car.GetComponentInParent<RegionalPlateController>();
  // The digit controller decides: a car without one gets no backup and no new bindings, even if
  // letters or a region were found.
  if (!currentPlateController) return;
  // With an entry open the plate already carries unpaid changes. A new backup now would make those
  // the state that a cancel returns to.
  if (!plateEntryActive) {
    // Goes before the backup, so that the saved holder and arrow positions belong to this plate's
    // layout and not to the previous car's.
    ArrangeScreenForPlate();
    MakeBackup();
  }
  ActivateTuningUI();
}

void TuningManager::MakeBackup() {
  if (UzbDigit* digits = currentPlateController.get()) {
    backupDigits = digits->GetDigits();
    backupDigitPositions = digits->GetPositions();
  }
  if (UZBBukva* letters = currentLetterController.get()) {
    backupLetters = letters->GetDigits();
    backupLetterPos = letters->GetLetterPos();
  }
  if (RegionalPlateController* region = _regionObject.get()) backupRegionIndex = region->currentRegionalIndex;
  // From here on the region's keys are held back, because region steps save themselves before
  // anything is paid.
  HoldRegionKeys();
  if (GameObject* holder = DigitHolderForUR.get()) backupHolderPos = holder->transform().localPosition();
  // Cleared first, so that arrow positions from an earlier backup are not restored when the third
  // pair is missing now.
  hasLetterBtnBackup = false;
  if (HasLetterButton(2)) {
    backupLetterBtnInc = LetterButton(letterIncrementButtons, 2)->transform().localPosition();
    backupLetterBtnDec = LetterButton(letterDecrementButtons, 2)->transform().localPosition();
    hasLetterBtnBackup = true;
  }
}

// The action gets the manager and the index as arguments, which lets lambdas without captures
// serve as plain function pointers. Old listeners are removed because the buttons are bound again
// on every entry, and a second listener would double each step.
void TuningManager::Bind(const Ref<Button>& button, void (*action)(TuningManager&, int), int index) {
  Button* target = button.get();
  if (target == nullptr) return;
  target->onClick.RemoveAllListeners();
  target->onClick.AddListener(this, [this, action, index] { action(*this, index); });
}

void TuningManager::ActivateTuningUI() {
  for (std::size_t i = 0; i < incrementButtons.size(); ++i) {
    const int cell = static_cast<int>(i);
    Bind(incrementButtons[i], [](TuningManager& m, int at) {
      if (UzbDigit* digits = m.currentPlateController.get()) digits->IncrementDigit(at);
      m.RegisterPlateEntry();
    }, cell);
    // The increment list sets how many cells are bound; a shorter decrement list just leaves the
    // last cells without a down action.
    if (i < decrementButtons.size())
      Bind(decrementButtons[i], [](TuningManager& m, int at) {
        if (UzbDigit* digits = m.currentPlateController.get()) digits->DecrementDigit(at);
        m.RegisterPlateEntry();
      }, cell);
  }
  // The letter lists are optional; without the increment list no letter arrow is bound.
  if (letterIncrementButtons) {
    for (std::size_t i = 0; i < letterIncrementButtons->size(); ++i) {
      const int cell = static_cast<int>(i);
      Bind((*letterIncrementButtons)[i], [](TuningManager& m, int at) {
        if (UZBBukva* letters = m.currentLetterController.get()) letters->IncrementDigit(at);
        Log::Info("KNOPKA BUKVI");
        m.RegisterPlateEntry();
      }, cell);
      if (letterDecrementButtons && i < letterDecrementButtons->size())
        Bind((*letterDecrementButtons)[i], [](TuningManager& m, int at) {
          Log::Info("KNOPKA BUKVI");
          if (UZBBukva* letters = m.currentLetterController.get()) letters->DecrementDigit(at);
          m.RegisterPlateEntry();
        }, cell);
    }
  }
  // Unlike the digit and letter actions, an accepted region step also saves itself, to the keys
  // held since the backup.
  Bind(IncrRegion, [](TuningManager& m, int) {
    if (RegionalPlateController* region = m._regionObject.get()) region->IncrementRegionalDigit();
    m.RegisterPlateEntry();
  }, 0);
  Bind(DecrRegion, [](TuningManager& m, int) {
    if (RegionalPlateController* region = m._regionObject.get()) region->DecrementRegionalDigit();
    m.RegisterPlateEntry();
  }, 0);
  Bind(URnomer, [](TuningManager& m, int) {
    m.URButton();
    m.RegisterPlateEntry();
  }, 0);
  Bind(FZnomer, [](TuningManager& m, int) {
    m.FZButton();
    m.RegisterPlateEntry();
  }, 0);
}

// The plate changes first and the screen second: OnUR tints the layout buttons by asking the digit
// controller which layout it is in, so the reverse order would mark the old one.
void TuningManager::URButton() {
  if (UzbDigit* digits = currentPlateController.get()) digits->ChangePosUR();
  if (UZBBukva* letters = currentLetterController.get()) letters->ChangePosUR();
  OnUR();
}

void TuningManager::FZButton() {
  if (UzbDigit* digits = currentPlateController.get()) digits->ChangePosFZ();
  if (UZBBukva* letters = currentLetterController.get()) letters->ChangePosFZ();
  OnFZ();
}

// Touches only the editor's screen, not the plate, so ArrangeScreenForPlate can also use it to
// match a plate that is already in this layout.
void TuningManager::OnUR() {
  if (GameObject* holder = DigitHolderForUR.get()) holder->transform().setLocalPosition(kHolderUR);
  if (HasLetterButton(2)) SetLetterButton2(kLetterUpUR, kLetterDownUR);
  MarkLayoutButtons();
}

void TuningManager::OnFZ() {
  if (GameObject* holder = DigitHolderForUR.get()) holder->transform().setLocalPosition(kHolderFZ);
  if (HasLetterButton(2)) SetLetterButton2(kLetterUpFZ, kLetterDownFZ);
  MarkLayoutButtons();
}

void TuningManager::ArrangeScreenForPlate() {
  const UzbDigit* digits = currentPlateController.get();
  if (digits == nullptr) return;
  if (digits->InURLayout()) {
    OnUR();
  } else {
    OnFZ();
  }
}

// The tint follows the plate's own layout rather than the button pressed, so it is also right
// after a restore.
void TuningManager::MarkLayoutButtons() {
  const UzbDigit* digits = currentPlateController.get();
  if (digits == nullptr) return;
  const bool ur = digits->InURLayout();
  auto tint = [](const Ref<Button>& button, bool chosen) {
    if (Button* b = button.get())
      if (auto* image = b->gameObject().GetComponent<Image>()) image->color = chosen ? kChosenLayoutTint : kOtherLayoutTint;
  };
  tint(URnomer, ur);
  tint(FZnomer, !ur);
}

// Gives null for an absent list, an index outside it or an empty entry, so callers have one thing
// to test.
Button* TuningManager::LetterButton(const std::optional<std::vector<Ref<Button>>>& buttons, int index) const {
  if (!buttons || index < 0 || static_cast<std::size_t>(index) >= buttons->size()) return nullptr;
  return (*buttons)[static_cast<std::size_t>(index)].get();
}

// Both arrows must exist, because the callers use the two pointers without testing them again.
bool TuningManager::HasLetterButton(int index) const {
  return LetterButton(letterIncrementButtons, index) != nullptr && LetterButton(letterDecrementButtons, index) != nullptr;
}

void TuningManager::SetLetterButton2(Vector3 upPosition, Vector3 downPosition) {
  if (!HasLetterButton(2)) return;
  LetterButton(letterIncrementButtons, 2)->transform().setLocalPosition(upPosition);
  LetterButton(letterDecrementButtons, 2)->transform().setLocalPosition(downPosition);
}

void TuningManager::RegisterPlateEntry() {
  TuningShopSession* session = shopSession.get();
  if (session == nullptr) return;
  // The session keeps the callbacks and may run them later, so they carry a Ref and test it
  // instead of relying on a bare `this`.
  const Ref<TuningManager> self(this);
  session->SetModuleEntry(
      PlateSlotId, Translate(kEntryNameKey), totalTuningPrice,
      [self] {
        if (self) self->CommitPlate();
      },
      [self] {
        if (self) self->RestorePlate();
      },
      false);
  // Set only after the session took the entry; without a session the function has already
  // returned, and the next entry into the volume takes a fresh backup.
  plateEntryActive = true;
}

// Runs as the basket entry's commit callback. The letters and digits are stored here for the first
// time, while the region has been saving itself to held keys, which are now committed.
void TuningManager::CommitPlate() {
  if (UZBBukva* letters = currentLetterController.get()) letters->SaveData();
  if (UzbDigit* digits = currentPlateController.get()) {
    digits->SaveData();
    digits->SyncFrontPlateOnClose();
  }
  plateEntryActive = false;
  // Must come before ReleaseRegionKeys, which empties the list this loop walks.
  for (const std::string& key : heldRegionKeys_) PlayerPrefs::CommitHeld(key);
  ReleaseRegionKeys();
  // The bought plate is what a later cancel, refusal or exit returns to.
  MakeBackup();
  Log::Info("Номер сохранён.");
}

void TuningManager::HoldRegionKeys() {
  // Lets go of the previous keys first, so that a change of car does not leave the old car's
  // region held back.
  ReleaseRegionKeys();
  // The names are copied, so they can still be released after _regionObject points to another car.
  if (RegionalPlateController* region = _regionObject.get()) heldRegionKeys_ = region->StoredKeys();
  for (const std::string& key : heldRegionKeys_) PlayerPrefs::HoldBack(key);
}

void TuningManager::ReleaseRegionKeys() {
  for (const std::string& key : heldRegionKeys_) PlayerPrefs::Release(key);
  heldRegionKeys_.clear();
}

// Without this the keys would stay held after the editor is gone.
void TuningManager::OnDestroy() { ReleaseRegionKeys(); }

// The counterpart of CommitPlate: puts the backup into the live controllers, then the screen, and
// closes the entry. The digits are restored before MarkLayoutButtons and the front plate, which
// both depend on them.
void TuningManager::RestorePlate() {
  UzbDigit* digits = currentPlateController.get();
  if (digits != nullptr) digits->Restore(backupDigits, backupDigitPositions);
  if (UZBBukva* letters = currentLetterController.get())
    letters->Restore(backupLetters, backupLetterPos.x, backupLetterPos.y, backupLetterPos.z);
  if (RegionalPlateController* region = _regionObject.get()) {
    // If the backup holds index 3 and the player stepped to 5, the default list goes from code 30
    // back to 20.
    region->currentRegionalIndex = backupRegionIndex;
    region->UpdateRegionalDisplay();
    region->SaveData();  // region steps stored themselves: the unpaid region must not stay stored
  }
  if (GameObject* holder = DigitHolderForUR.get()) holder->transform().setLocalPosition(backupHolderPos);
  // The flag says that the saved positions are real; the arrows are checked again because they may
  // have gone since.
  if (hasLetterBtnBackup && HasLetterButton(2)) SetLetterButton2(backupLetterBtnInc, backupLetterBtnDec);
  MarkLayoutButtons();
  // The front plate is made anew so it never keeps a layout that was rolled back.
  if (digits != nullptr) digits->SyncFrontPlateOnClose();
  plateEntryActive = false;
  // Follows the region's SaveData, so the old region is written while the hold still stands, and
  // the list is then empty for the next backup.
  ReleaseRegionKeys();
  Log::Info("Номер возвращён к исходному.");
}

void TuningManager::ConfirmPurchase() {
  // Buys the whole basket, not just the plate. The result is dropped here, since storing the plate
  // is left to the entry's commit callback.
  if (TuningShopSession* session = shopSession.get()) (void)session->BuyBasket();
}

void TuningManager::CancelTuning() {
  // Changes nothing on the plate itself: the rollback is RestorePlate, which the session received
  // along with the entry.
  if (TuningShopSession* session = shopSession.get()) session->RemoveFromBasket(PlateSlotId);
}

}  // namespace cc
