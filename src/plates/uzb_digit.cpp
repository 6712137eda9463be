/*
 * Loads digits and cell positions in Awake, shows them on the rear plate and keeps a copy of that
 * plate at the front spawn point. Steps, layout changes and Restore alter only what is shown;
 * SaveData alone writes it to the store. A layout change also moves the cells of the front copy,
 * while new digits reach the front when the plate is copied again, as in SyncFrontPlateOnClose.
 * Without usable arrays there are no digits, and steps, Restore and SaveData do nothing.
 */
#include "plates/uzb_digit.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "plates/plate_cells.h"

namespace cc {
namespace {

// InURLayout tells the layouts apart by the x of cell 0, so that entry must differ between the two
// tables.
constexpr Vector3 kUrLayout[3] = {{-2.43f, -0.012f, -0.03f}, {-1.34f, -0.012f, -0.03f}, {-0.22f, -0.012f, -0.03f}};
constexpr Vector3 kFzLayout[3] = {{-1.14f, -0.012f, -0.03f}, {-0.054f, -0.012f, -0.03f}, {1.07f, -0.012f, -0.03f}};

}  // namespace

void UzbDigit::Awake() {
  if (digitRenderers.empty() || digitSprites.size() < static_cast<std::size_t>(kValueCount)) {
    Log::Error("Настройте массивы digitRenderers и digitSprites корректно на " + GetSaveKey() + "!");
    return;
  }
  currentDigits = std::vector<std::int32_t>(digitRenderers.size(), 0);
  const std::string saveName = GetSaveKey();
  for (std::size_t i = 0; i < digitRenderers.size(); ++i) {
    (*currentDigits)[i] = PlayerPrefs::GetInt(plate_cells::CellKey(kDigitKey, i, saveName), 0);
    UpdateDigit(static_cast<int>(i), digitRenderers[i].get());
    plate_cells::LoadPosition(digitRenderers[i], kPosXKey, kPosYKey, kPosZKey, i, saveName);
  }
  loaded_ = true;
}

void UzbDigit::Start() {
  if (loaded_) StartCoroutine(MakeFrontPlateAfterStart());
}

Routine UzbDigit::MakeFrontPlateAfterStart() {
  // The letter controller loads in its own Start, so a copy made straight away could still carry
  // unloaded letters.
  co_await NextFrame();
  co_await WaitForSeconds(0.01);
  DuplicateToFront();
}

void UzbDigit::OnDestroy() {
  if (GameObject* front = frontPlateParent.get()) Destroy(front);
}

void UzbDigit::IncrementDigit(int index) { Step(index, 1); }
// Adding 9 on a wheel of 10 is one step down: 3 gives 12, which wraps to 2, and 0 gives 9.
void UzbDigit::DecrementDigit(int index) { Step(index, kValueCount - 1); }

void UzbDigit::Step(int index, int delta) {
  if (!currentDigits || index < 0 || static_cast<std::size_t>(index) >= currentDigits->size()) return;
  auto& value = (*currentDigits)[static_cast<std::size_t>(index)];
  // Awake loads the value without a range check, so the sum is made in 64 bits, where even the
  // largest int32 plus 9 cannot overflow.
  value = plate_cells::Wrap(static_cast<std::int64_t>(value) + delta, kValueCount);
  if (static_cast<std::size_t>(index) < digitRenderers.size())
    UpdateDigit(index, digitRenderers[static_cast<std::size_t>(index)].get());
}

void UzbDigit::UpdateDigit(int index, SpriteRenderer* cell) {
  if (!currentDigits || index < 0 || static_cast<std::size_t>(index) >= digitRenderers.size() ||
      static_cast<std::size_t>(index) >= currentDigits->size())
    return;
  plate_cells::Show(cell, (*currentDigits)[static_cast<std::size_t>(index)], digitSprites);
}

void UzbDigit::ChangePosUR() { MoveDigits(kUrLayout, "ChangePosUR"); }
void UzbDigit::ChangePosFZ() { MoveDigits(kFzLayout, "ChangePosFZ"); }

void UzbDigit::MoveDigits(const Vector3 (&layout)[3], const char* layoutName) {
  if (digitRenderers.size() < 3) {
    Log::Warning(std::string("digitRenderers array has insufficient length for ") + layoutName + " on " + GetSaveKey() +
                 "!");
    return;
  }
  for (std::size_t i = 0; i < 3; ++i) plate_cells::SetLocalPosition(digitRenderers[i], layout[i]);
  // The front plate follows the layout: its sprite cells, in hierarchy order, take the digits' places.
  if (GameObject* front = frontPlateParent.get()) {
    const auto copies = front->GetComponentsInChildren<SpriteRenderer>(true);
    for (std::size_t k = 0; k < copies.size() && k < digitRenderers.size(); ++k)
      copies[k]->transform().setLocalPosition(plate_cells::LocalPosition(digitRenderers[k]));
  }
}

std::vector<std::int32_t> UzbDigit::GetDigits() const { return currentDigits.value_or(std::vector<std::int32_t>{}); }

std::vector<Vector3> UzbDigit::GetPositions() const {
  std::vector<Vector3> positions;
  positions.reserve(digitRenderers.size());
  for (const auto& cell : digitRenderers) positions.push_back(plate_cells::LocalPosition(cell));
  return positions;
}

// Picks the nearer layout instead of testing for equality, so a slightly different stored position
// still counts. At x = -2.0 the distances are 0.43 and 0.86, which means UR; a tie or no cells
// gives false.
bool UzbDigit::InURLayout() const {
  if (digitRenderers.empty()) return false;
  const float x = plate_cells::LocalPosition(digitRenderers[0]).x;
  return std::abs(x - kUrLayout[0].x) < std::abs(x - kFzLayout[0].x);
}

void UzbDigit::Restore(std::vector<std::int32_t> values, const std::vector<Vector3>& positions) {
  Log::Info("UzbDigit.Restore called!");
  if (!currentDigits) return;
  plate_cells::MergeInto(*currentDigits, values);
  for (std::size_t i = 0; i < digitRenderers.size(); ++i) {
    if (i < positions.size()) plate_cells::SetLocalPosition(digitRenderers[i], positions[i]);
    UpdateDigit(static_cast<int>(i), digitRenderers[i].get());
  }
}

void UzbDigit::SaveData() {
  if (!currentDigits) return;
  const std::string saveName = GetSaveKey();
  for (std::size_t i = 0; i < currentDigits->size(); ++i)
    PlayerPrefs::SetInt(plate_cells::CellKey(kDigitKey, i, saveName), (*currentDigits)[i]);
  for (std::size_t i = 0; i < digitRenderers.size(); ++i)
    plate_cells::SavePosition(digitRenderers[i], kPosXKey, kPosYKey, kPosZKey, i, saveName);
  PlayerPrefs::Save();
  Log::Info("Saving digits with key: " + saveName);
}

// Place, turn and local scale are set outright, so the rear plate's own do not carry over. An
// older copy is not removed here, only no longer referred to, so the caller must destroy it first.
void UzbDigit::DuplicateToFront() {
  GameObject* spawn = spawnPoint.get();
  GameObject* rear = rearPlateParent.get();
  if (spawn == nullptr || rear == nullptr) {
    Log::Error("SpawnPoint или rearPlateParent не назначены!");
    return;
  }
  GameObject* copy = Instantiate(*rear, &spawn->transform());
  if (copy == nullptr) return;
  copy->transform().setPosition(spawn->transform().position());
  copy->transform().setRotation(spawn->transform().rotation());
  copy->transform().setLocalScale(Vector3::One());
  frontPlateParent = copy;
}

void UzbDigit::SyncFrontPlateOnClose() {
  if (GameObject* front = frontPlateParent.get()) {
    front->SetActive(false);  // destroying waits for the end of the frame
    Destroy(front);
  }
  // DuplicateToFront may return without a copy, and the reference must not then point to the plate
  // being destroyed.
  frontPlateParent.reset();
  DuplicateToFront();
}

}  // namespace cc
