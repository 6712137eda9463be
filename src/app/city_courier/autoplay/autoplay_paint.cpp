// Garage paint and wheels: the body is painted and smoothed with the paint station and bought,
// and is still painted after the garage is loaded again; a colour previewed and left unpaid is
// gone, and never reached the disk; the rims take a colour free of charge; a front wheel size stays after a reload and shows
// on the map's car, physics radius included; a tool is unlocked with coins; the map's parked cars
// wear random colours.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "garage/body_paint_upgrade.h"
#include "garage/custom_wheel_scaler.h"
#include "garage/tuning_shop.h"
#include "garage/tuning_shop_session.h"
#include "garage/wheel_rim_paint.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_customization.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "progress/money_script.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// The colours and sizes the steps share. kBought is paid for in PaintAndBuy, and PaintAndLeave,
// UnlockTool and SeeOnTheMap each expect to find it again, so those steps only hold after a
// successful purchase. kLeftUnpaid lies far from it in red and green, so Near cannot take one for
// the other.
constexpr Color kBought{0.85f, 0.15f, 0.2f, 1};
constexpr Color kLeftUnpaid{0.1f, 0.75f, 0.3f, 1};
constexpr Color kRims{0.95f, 0.8f, 0.1f, 1};
constexpr float kBoughtSmoothness = 0.3f;
// A factor on the wheel's original radius, not a length: a wheel of 0.35 is expected to grow to
// 0.385.
constexpr float kFrontRadius = 1.1f;

// Null both when no object has the name and when the object lacks the component. A result belongs
// to the loaded scene, so the steps look their controls up again after each LoadGarage.
template <class T>
T* Named(const std::string& name) {
  GameObject* object = GameObject::Find(name);
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Compares each channel within 0.01 and leaves alpha out: 0.85 against 0.855 matches, 0.85 against
// 0.87 does not.
bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

// Reads the colour from the renderer's first material, so it tells what the car shows, not what is
// stored. A car without a body renderer answers the clear colour instead of failing.
Color BodyColor(const CarController& car) {
  auto* body = car.gameObject().GetComponentInChildren<BodyPaintUpgrade>(true);
  Renderer* renderer = body != nullptr ? body->bodyRenderer.get() : nullptr;
  return renderer != nullptr ? renderer->materials()[0]->color() : Color::Clear();
}

// Null when the car has no front left wheel or that wheel has no scaler; callers check before
// reading a radius.
CustomWheelScaler* FrontLeft(const CarController& car) {
  VehicleWheel* wheel = car.frontLeftWheel.get();
  return wheel != nullptr ? wheel->GetComponent<CustomWheelScaler>() : nullptr;
}

// Opens a category of the menu as the player does; its panel is drawn from the next frame.
bool Open(AutoplayDriver& d, const char* category) {
  if (!d.PressButton(category)) return false;
  d.Frames(1);
  return true;
}

// Loads the garage from the menu by its button, or from any other scene directly, which is how the
// steps reload it while standing in it. It returns true only once the car and the category menu
// are there, so callers may use PlayerCar() without a check.
bool LoadGarage(AutoplayDriver& d) {
  // On a reload the active scene is already called the garage, so the name alone would end the
  // wait at once. The old Manager's reference turning empty is what shows that the old scene has
  // gone.
  const Ref<Manager> previous(Manager::Instance());
  if (SceneManager::ActiveSceneName() == scene_names::kMainMenu) {
    if (!d.PressButton("GarageButton")) return false;
  } else {
    SceneManager::LoadScene(scene_names::kGarage);
  }
  if (!d.RunUntil([&] { return SceneManager::ActiveSceneName() == scene_names::kGarage && !previous; }, 5.0,
                  "the garage loads"))
    return false;
  d.Frames(3);
  return d.Expect(PlayerCar() != nullptr && GameObject::Find("PaintCategory") != nullptr,
                  "the garage shows the car and its category menu");
}

// Needs a live Manager with its record, so it is called only after LoadGarage has succeeded.
std::int64_t Money() { return Manager::Instance()->myData->moneyFinance; }

// The body colour the store file holds for the car, read through a connection of its own as the
// next run would; none without a store file.
std::optional<Color> PaintOnDisk(const CarController& car) {
  const PreferencesStore* store = PlayerPrefs::Bound();
  auto* applier = car.gameObject().GetComponentInChildren<CustomizationApplier>(true);
  // A store kept in memory has no file to open a second time, so there is nothing to compare.
  if (store == nullptr || store->file() == ":memory:" || applier == nullptr) return std::nullopt;
  auto reopened = PreferencesStore::Open(store->file());
  if (!reopened) return std::nullopt;
  auto loadout = CustomizationLoadout::FromJsonText(reopened.value()->GetString(applier->storageKey()));
  // A loadout that cannot be parsed also gives none, and the caller then skips its check rather
  // than failing it.
  return loadout ? std::optional<Color>(loadout.value().paint) : std::nullopt;
}

// Stops early only where the following lines could not go on, such as a missing picker; the other
// checks are made and the step continues. It leaves the garage reloaded with the paint panel open.
bool PaintAndBuy(AutoplayDriver& d) {
  if (!Open(d, "PaintCategory")) return false;
  auto* picker = Named<ColorPicker>("BodyColorPicker");
  auto* smoothness = Named<Slider>("SmoothnessSlider");
  auto* session = FindObjectOfType<TuningShopSession>();
  if (!d.Expect(picker != nullptr && picker->isActiveAndEnabled() && smoothness != nullptr && session != nullptr,
                "the paint panel opens with its picker and smoothness slider"))
    return false;
  // Taken before the purchase and used twice: with 2000 at the start, 1500 is expected right after
  // buying and again after the reload.
  const std::int64_t before = Money();
  picker->setColor(kBought);
  smoothness->setValue(kBoughtSmoothness);
  d.Frames(1);
  d.Expect(Near(BodyColor(*PlayerCar()), kBought), "the car shows the picked colour at once");
  d.Expect(session->HasEntry("paint") && session->TotalPrice() == 500, "the paint is in the basket at 500");
  if (!d.PressButton("PaintBuy")) return false;
  d.Frames(1);
  d.Expect(Money() == before - 500, "buying the paint takes 500");
  d.Expect(session->BasketEntries().empty(), "the basket is empty after buying the paint");

  // The reload replaces the car, the controls and the Manager, so the checks below read values
  // that came back from storage, not ones left in the old objects.
  if (!LoadGarage(d) || !Open(d, "PaintCategory")) return false;
  d.Expect(Near(BodyColor(*PlayerCar()), kBought), "the reloaded garage shows the bought paint");
  d.Expect(Near(Named<ColorPicker>("BodyColorPicker")->color(), kBought), "the picker starts on the bought paint");
  d.Expect(std::fabs(Named<Slider>("SmoothnessSlider")->value() - kBoughtSmoothness) < 1e-4f,
           "the smoothness slider starts on the bought smoothness");
  d.Expect(Money() == before - 500, "the stored money is the money after buying the paint");
  return true;
}

// Relies on PaintAndBuy having run, since the bought colour is what must come back. It leaves
// through the menu, so LoadGarage takes its button path here.
bool PaintAndLeave(AutoplayDriver& d) {
  const std::int64_t before = Money();
  if (!Open(d, "PaintCategory")) return false;
  Named<ColorPicker>("BodyColorPicker")->setColor(kLeftUnpaid);
  d.Frames(1);
  d.Expect(Near(BodyColor(*PlayerCar()), kLeftUnpaid), "the car shows the colour previewed");
  d.Seconds(2);  // past the timed flush: a crash now must start the next run with the bought paint
  // Skipped when there is no store file to read; the checks on the screen below still run.
  if (const auto onDisk = PaintOnDisk(*PlayerCar()))
    d.Expect(Near(*onDisk, kBought), "the colour previewed never reaches the disk");
  if (!d.PressButton("Exit") || !d.WaitForScene(scene_names::kMainMenu)) return false;
  if (!LoadGarage(d)) return false;
  d.Expect(Near(BodyColor(*PlayerCar()), kBought), "a colour left unpaid is gone: the bought paint is back");
  d.Expect(Money() == before, "leaving without buying takes no money");
  return true;
}

// The money is read before the panel opens and must be unchanged afterwards, with an empty basket,
// so a charge and a pending charge would both be noticed.
bool PaintRims(AutoplayDriver& d) {
  const std::int64_t before = Money();
  if (!Open(d, "RimColorCategory")) return false;
  auto* picker = Named<ColorPicker>("RimColorPicker");
  if (!d.Expect(picker != nullptr && picker->isActiveAndEnabled(), "the rim colour panel opens")) return false;
  picker->setColor(kRims);
  d.Frames(1);
  auto* rim = PlayerCar()->gameObject().GetComponentInChildren<WheelRimPaint>(true);
  d.Expect(rim != nullptr && Near(rim->meshRenderer->materials()[0]->GetColor("_BaseColor"), kRims),
           "the rims show the colour at once");
  d.Expect(Money() == before && FindObjectOfType<TuningShopSession>()->BasketEntries().empty(),
           "rim colour is free and puts nothing in the basket");
  return true;
}

bool ResizeFrontWheels(AutoplayDriver& d) {
  if (!Open(d, "WheelSizeCategory")) return false;
  auto* slider = Named<Slider>("FrontRadiusSlider");
  if (!d.Expect(slider != nullptr && slider->isActiveAndEnabled(), "the wheel size panel opens")) return false;
  CustomWheelScaler* wheel = FrontLeft(*PlayerCar());
  if (!d.Expect(wheel != nullptr && wheel->wheelCollider, "the garage car's wheels can be resized")) return false;
  // Read before the slider moves and kept across the reload, so both radius checks measure from
  // the same base.
  const float stock = wheel->originalRadius;
  slider->setValue(kFrontRadius);
  d.Seconds(1);
  // Allows 1.1 percent of the original radius: for 0.35 the target is 0.385, give or take 0.00385.
  // A wheel that had not grown would be 0.035 off and fail. After the reload the margin is only
  // 0.0001.
  d.Expect(std::fabs(wheel->wheelCollider->radius() - stock * kFrontRadius) <= stock * 0.011f,
           "the front wheel grows to its new size");

  if (!LoadGarage(d) || !Open(d, "WheelSizeCategory")) return false;
  // The old pointer belonged to the car of the previous scene.
  wheel = FrontLeft(*PlayerCar());
  d.Expect(std::fabs(Named<Slider>("FrontRadiusSlider")->value() - kFrontRadius) < 1e-4f,
           "the front radius slider keeps the size after a reload");
  d.Expect(wheel != nullptr && std::fabs(wheel->wheelCollider->radius() - stock * kFrontRadius) < 1e-4f,
           "the reloaded car stands on the bigger front wheels");
  return true;
}

bool UnlockTool(AutoplayDriver& d) {
  if (!Open(d, "PaintCategory")) return false;
  auto* tool = Named<TuningShop>("RandomPaint");
  if (!d.Expect(tool != nullptr, "the random colour tool is in the paint panel")) return false;
  // Zero means still locked. A tool unlocked earlier skips the purchase and goes straight to the
  // preview.
  if (tool->access == 0) {
    // Coins picked up on the map; the garage shows them.
    PlayerPrefs::SetInt(MoneyScript::kMoneyKey, tool->price);
    // Exactly the price was stored as coins, so a correct unlock leaves 0. These coins are kept
    // under their own key, apart from the money that paid for the paint.
    if (!LoadGarage(d) || !Open(d, "PaintCategory")) return false;
    tool = Named<TuningShop>("RandomPaint");
    if (!d.Expect(tool != nullptr && tool->btb && !tool->btb->interactable(), "the locked tool cannot be used"))
      return false;
    if (!d.PressButton("RandomPaintLock")) return false;
    d.Expect(PlayerPrefs::GetInt(tool->AccessKey()) == 1, "the tool is unlocked and stored");
    d.Expect(PlayerPrefs::GetInt(MoneyScript::kMoneyKey) == 0 && Named<Text>("CoinsText")->text == "0",
             "the unlock took the coins");
  }
  // Looked up only now, because the branch above may have reloaded the garage and replaced the
  // session.
  auto* session = FindObjectOfType<TuningShopSession>();
  if (!d.PressButton("RandomPaint")) return false;
  // The basket entry proves the preview; the colour itself is random and cannot be compared with a
  // known value.
  d.Expect(session->HasEntry("paint"), "the tool previews a random colour");
  if (!d.PressButton("PaintCancel")) return false;
  d.Expect(!session->HasEntry("paint") && Near(BodyColor(*PlayerCar()), kBought), "cancelling puts the paint back");
  return true;
}

// Starts in the garage and ends on the main menu. The paint and wheel size it expects are those
// stored by the earlier steps, now applied to a car built in another scene.
bool SeeOnTheMap(AutoplayDriver& d) {
  if (!d.PressButton("Exit") || !d.WaitForScene(scene_names::kMainMenu)) return false;
  if (!EnterMapFromMenu(d)) return false;
  if (!d.RunUntil([] { return PlayerCar() != nullptr; }, 2.0, "the map has the player's car")) return false;
  d.Frames(5);
  CarController* car = PlayerCar();
  CustomWheelScaler* wheel = FrontLeft(*car);
  d.Expect(Near(BodyColor(*car), kBought), "the map's car wears the bought paint");
  d.Expect(wheel != nullptr && std::fabs(wheel->wheelCollider->radius() - wheel->originalRadius * kFrontRadius) < 1e-4f,
           "the map's car drives on the bigger front wheels");
  // The visible wheel is scaled apart from the collider, so both are checked: a radius of 0.385
  // needs a model height of 1.1165. The 0 for a missing wheel is never compared, as the null test
  // comes first.
  const float height = wheel != nullptr ? wheel->wheelModel->transform().localScale().y : 0;
  d.Expect(wheel != nullptr && std::fabs(height - wheel->wheelCollider->radius() * 2.9f) < 1e-4f,
           "and shows them");
  int parkedPainted = 0;
  // Each line equal to this text adds one. The whole text must match, so a change to the logged
  // message has to be made here too.
  for (const LogEntry& line : d.engine().logs()) parkedPainted += line.text == "[BodyMaterialSelector] Окрасил Body в слот 0";  // log only
  d.Expect(GameObject::Find("ParkedCar0") != nullptr && parkedPainted >= 4, "the parked cars got their random colours");
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
}

bool GaragePaintAndWheels(AutoplayDriver& d) {
  // The order matters: each step starts in the garage its predecessor left open and builds on what
  // was stored there. The chain ends at the first step that returns false.
  return LoadGarage(d) && PaintAndBuy(d) && PaintAndLeave(d) && PaintRims(d) && ResizeFrontWheels(d) &&
         UnlockTool(d) && SeeOnTheMap(d);
}

}  // namespace

const AutoplayStep kGaragePaintAndWheels{"paint, rims and wheel sizes in the garage, a tool bought with coins", GaragePaintAndWheels};

}  // namespace cc
