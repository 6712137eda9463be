/*
 * Coroutines decide when slats start, and Update turns the started ones frame by frame. The two
 * meet in the turn flags: StartPart sets one, TryMoveParts adds up the slat's degrees in turned
 * and clears the flag past 120. Whichever side finds nothing turning and nothing left to start
 * calls EndTurn, which sends the message and starts the next wait, so the cycle keeps itself
 * going. Update also puts changed advertisement names on the slats, independently of the turning.
 */
#include "presentation/rotating_billboard_script.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace cc {

namespace {

// A turn ends a hair past a multiple of 120 degrees; rounding noise of the rotation must not
// push a slat that reached 240 back to 120.
constexpr float kRestTolerance = 0.01f;

}  // namespace

void RotatingBillboardScript::Start() {
  if (AdvertisementParts.empty()) return;  // a board without slats never turns
  turned.assign(AdvertisementParts.size(), 0.0f);
  turn.assign(AdvertisementParts.size(), false);
  StartCoroutine(TurnToNextAdvertisement());
}

void RotatingBillboardScript::Update() {
  TryMoveParts();
  TryRetextureParts();
}

Routine RotatingBillboardScript::TurnToNextAdvertisement() {
  co_await WaitForSeconds(WaitBeforeTurnTime);
  // TryMoveParts leaves the last total, a little over 120, in place, so without this reset a slat
  // would stop after its first step.
  turned.assign(AdvertisementParts.size(), 0.0f);
  co_await StartTurn();
}

Routine RotatingBillboardScript::StartTurn() {
  // The turn ends only after the last slat of a sequential order has been started and has
  // finished, even when the first ones are done before the last ones start.
  startingParts_ = true;
  switch (OperationDirection) {
    // Inside the class the member OperationDirection hides the enum of the same name, hence the
    // full qualification.
    case ::cc::OperationDirection::AllAtOnce: StartTurnAllAtOnce(); break;
    case ::cc::OperationDirection::LeftToRight: co_await StartTurnLeftToRight(); break;
    case ::cc::OperationDirection::RightToLeft: co_await StartTurnRightToLeft(); break;
    case ::cc::OperationDirection::InsideOut: co_await StartTurnInsideOut(); break;
    case ::cc::OperationDirection::OutsideIn: co_await StartTurnOutsideIn(); break;
  }
  startingParts_ = false;
  bool anyTurning = false;
  for (bool turning : turn) anyTurning = anyTurning || turning;
  // Covers slats that all finished during the wait after the last start, when TryMoveParts could
  // not end the turn because startingParts_ was still set.
  if (!anyTurning) EndTurn();
}

void RotatingBillboardScript::StartPart(int index) {
  if (index >= 0 && index < PartCount()) turn[static_cast<std::size_t>(index)] = true;
}

void RotatingBillboardScript::StartTurnAllAtOnce() {
  for (int i = 0; i < PartCount(); ++i) StartPart(i);
}

Routine RotatingBillboardScript::StartTurnLeftToRight() {
  partIndex = 0;
  do {
    StartPart(partIndex);
    co_await WaitForSeconds(WaitTimeBetweenParts);
    ++partIndex;
  } while (partIndex < PartCount());
}

Routine RotatingBillboardScript::StartTurnRightToLeft() {
  partIndex = PartCount() - 1;
  do {
    StartPart(partIndex);
    co_await WaitForSeconds(WaitTimeBetweenParts);
    --partIndex;
  } while (partIndex >= 0);
}

Routine RotatingBillboardScript::StartTurnInsideOut() {
  const int n = PartCount();
  const float half = static_cast<float>(n) / 2.0f;
  const float bias = n % 2 == 0 ? 0.5f : 0.0f;
  partIndex = 0;
  do {
    // Five slats start as 2, then 3 and 1, then 4 and 0; with four, the bias of 0.5 gives 2 and 1,
    // then 3 and 0.
    const int outer = static_cast<int>(std::trunc(half + bias + static_cast<float>(partIndex)));
    const int inner = static_cast<int>(std::trunc(half - bias - static_cast<float>(partIndex)));
    if (outer < n) StartPart(outer);
    if (inner >= 0) StartPart(inner);
    co_await WaitForSeconds(WaitTimeBetweenParts);
    ++partIndex;
  } while (n / 2 >= partIndex);
}

Routine RotatingBillboardScript::StartTurnOutsideIn() {
  const int n = PartCount();
  partIndex = 0;
  do {
    // Five slats start as 4 and 0, then 3 and 1, then 2, which both calls name.
    StartPart(n - 1 - partIndex);
    StartPart(partIndex);
    co_await WaitForSeconds(WaitTimeBetweenParts);
    ++partIndex;
  } while (n / 2 >= partIndex);
}

void RotatingBillboardScript::TryMoveParts() {
  const float step = Turnspeed * Time::deltaTime();
  for (std::size_t i = 0; i < turn.size() && i < AdvertisementParts.size(); ++i) {
    if (!turn[i]) continue;
    GameObject* slat = AdvertisementParts[i].get();
    if (slat != nullptr) {
      Transform& t = slat->transform();
      t.setLocalRotation(t.localRotation() * Quaternion::AngleAxis(step, Vector3::Up()));
    }
    // Counted for a missing slat too, so that it cannot hold the turn open.
    turned[i] += step;
    if (turned[i] <= 120) continue;

    if (slat != nullptr) {
      Transform& t = slat->transform();
      Vector3 angles = t.localEulerAngles();
      // Snaps the overshoot back: 240.8 becomes 240. A reading of 359.995 counts as 360 with the
      // tolerance and is then set to 0.
      angles.y = std::floor((angles.y + kRestTolerance) / 120.0f) * 120.0f;
      if (angles.y >= 360) angles.y = 0;
      t.setLocalEulerAngles(angles);
    }
    turn[i] = false;
    bool anyTurning = false;
    for (bool turning : turn) anyTurning = anyTurning || turning;
    if (!anyTurning && !startingParts_) EndTurn();
  }
}

void RotatingBillboardScript::EndTurn() {
  gameObject().SendMessage("AnimationEnded");
  StartCoroutine(TurnToNextAdvertisement());
}

void RotatingBillboardScript::TryRetextureParts() {
  // The slots do not follow the numbers: the second advertisement is in slot 0 and the first in
  // slot 1.
  TryRetexturePart(Advertisement2, advertisement2, 0);
  TryRetexturePart(Advertisement1, advertisement1, 1);
  TryRetexturePart(Advertisement3, advertisement3, 2);
}

void RotatingBillboardScript::TryRetexturePart(const std::string& texture, std::string& lastApplied, int materialSlot) {
  // An empty name leaves the current texture, and an unchanged one costs only this comparison per
  // frame.
  if (AdvertisementParts.empty() || texture.empty() || texture == lastApplied) return;
  for (const Ref<GameObject>& part : AdvertisementParts) {
    GameObject* slat = part.get();
    if (slat == nullptr) continue;
    auto* renderer = slat->GetComponent<MeshRenderer>();
    if (renderer == nullptr || renderer->materialCount() <= materialSlot) continue;
    renderer->materials()[static_cast<std::size_t>(materialSlot)]->setMainTexture(texture);
  }
  lastApplied = texture;
}

}  // namespace cc
