/*
 * Builds the courier scene in code, so a test needs no scene asset. The fixture's constructor
 * creates the manager first, then the HUD, the car with its order cycle and one pair of points,
 * and keeps plain pointers to them. A test then moves time on with UntilFirstOffer or StepSeconds,
 * answers through the buttons in the parts, and places the car with DriveTo. Results are read from
 * the HUD objects and from the manager's record through Money. The pointers own nothing and are
 * good only while the harness and the objects exist.
 */
#pragma once
// A small map for the courier tests: a progress manager, the courier HUD with every panel, text,
// sound and button, the player's "car" carrying the order cycle, and pick-up and delivery
// points under their named parents. Nothing is started until the test steps a frame.

#include <string>
#include <vector>

#include "courier/courier_wander.h"
#include "courier/money_adder.h"
#include "platform/audio/audio_source.h"
#include "platform/base/text.h"
#include "platform/core/engine.h"
#include "platform/render/line_renderer.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"

namespace cc::test {

// The HUD and the three buttons a test presses. They are the same objects the HUD's own fields
// point to, so a press reaches the HUD.
struct CourierHudParts {
  MoneyAdder* hud = nullptr;
  Button* accept = nullptr;
  Button* decline = nullptr;
  Button* cancel = nullptr;
};

// Sets the active state at creation, so each panel starts from a known state.
inline GameObject* Shown(const char* name, bool active) {
  GameObject* object = GameObject::Create(name);
  object->SetActive(active);
  return object;
}

// Needs a running harness, since it creates game objects. Only the order and info panels start
// active; the rest are hidden, so a test can tell when the HUD opens one.
inline CourierHudParts BuildCourierHud() {
  CourierHudParts parts;
  GameObject* object = GameObject::Create("CourierHud");
  MoneyAdder* hud = parts.hud = object->AddComponent<MoneyAdder>();
  hud->moneyText = GameObject::Create("Money")->AddComponent<Text>();
  hud->GivingMoney = GameObject::Create("Pay")->AddComponent<Text>();
  hud->GivingMoney1 = GameObject::Create("Pay1")->AddComponent<Text>();
  hud->BonusText = GameObject::Create("Bonus")->AddComponent<Text>();
  hud->orderPanel = Shown("OrderPanel", true);
  hud->newOrder = Shown("NewOrder", false);
  hud->ActivateOrder = Shown("ActivateOrder", false);
  hud->InfoPanel = Shown("InfoPanel", true);
  hud->DeliveryTook = Shown("DeliveryTook", false);
  hud->DeliveryDostavlen = Shown("DeliveryDostavlen", false);
  hud->DeliveryOtmena = Shown("DeliveryOtmena", false);
  hud->adButtonObject = Shown("AdButton", false);
  // Gives each source a short clip of its own and turns off playing on awake, so a sound heard in
  // a test was started by the code under test.
  auto sound = [](const char* name) {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->clip = AudioClip::Create(name, 0.2f);
    source->playOnAwake = false;
    return source;
  };
  hud->notificationS = sound("Notification");
  hud->cashSound = sound("Cash");
  hud->acceptOrderButton = parts.accept = GameObject::Create("Accept")->AddComponent<Button>();
  hud->declineOrderButton = parts.decline = GameObject::Create("Decline")->AddComponent<Button>();
  hud->secondDecline = parts.cancel = GameObject::Create("Cancel")->AddComponent<Button>();
  return parts;
}

// The position is written after the point joins its parent, so the result does not depend on what
// attaching does to the position.
inline GameObject* AddPoint(GameObject& parent, const std::string& name, Vector3 at) {
  GameObject* point = GameObject::Create(name);
  point->transform().SetParent(&parent.transform(), false);
  point->transform().setPosition(at);
  return point;
}

class CourierTest : public ::testing::Test {
 protected:
  CourierTest() {
    // Fixes the digit grouping, so the money texts do not depend on the machine's locale.
    SetNumberLocale("en_US");
    manager = GameObject::Create("Manager")->AddComponent<Manager>();
    parts = BuildCourierHud();
    hud = parts.hud;
    car = GameObject::Create("PlayerCar");
    cycle = car->AddComponent<CourierWander>();
    givePoints = GameObject::Create("GivePoints");
    deliveryPoints = GameObject::Create("DeliveryPoints");
    // The two points lie 100 units apart along z, so a car standing at one is far from the other.
    pickUp = AddPoint(*givePoints, "Give_0", {100, 0, 0});
    dropOff = AddPoint(*deliveryPoints, "Delivery_0", {100, 0, 100});
  }

  // Past the HUD's set-up (a frame and 2 s) and the first offer (5 s after start).
  void UntilFirstOffer() {
    // One frame runs the start-up, then 5.1 s in steps of 0.1 passes the 5 s mark with one step to
    // spare.
    harness.Step();
    harness.StepSeconds(5.1, 0.1);
  }
  void StepSeconds(double seconds) { harness.StepSeconds(seconds, 0.1); }
  // Sets the car down at the place at once, with no travel between, then steps one frame so the
  // order cycle can notice the new position.
  void DriveTo(Vector3 at) {
    car->transform().setPosition(at);
    harness.Step();
  }
  std::int64_t Money() const { return manager->myData->moneyFinance; }

  // Declared before the pointers and built before the constructor's body runs, so the engine is
  // there when the first object is created.
  EngineHarness harness;
  Manager* manager = nullptr;
  CourierHudParts parts;
  MoneyAdder* hud = nullptr;
  GameObject* car = nullptr;
  CourierWander* cycle = nullptr;
  GameObject* givePoints = nullptr;
  GameObject* deliveryPoints = nullptr;
  GameObject* pickUp = nullptr;
  GameObject* dropOff = nullptr;
};

}  // namespace cc::test
