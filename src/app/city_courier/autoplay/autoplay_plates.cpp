// Plates and body kits: in the garage the player edits the plate's digits, letters and region,
// switches the layout and buys it; the garage shown again and the car in the map carry the same
// plate. A plate the player cannot pay for comes back with its region and buttons, and a body
// kit is stepped and bought while a light change is cancelled.
#include <string>
#include <vector>

#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_kit.h"
#include "plates/regional_plate_controller.h"
#include "plates/tuning_manager.h"
#include "plates/uzb_bukva.h"
#include "plates/uzb_digit.h"
#include "plates/variant_shop_panel.h"
#include "progress/manager.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

// Searched for on every call, since each visit to the garage has an editor of its own and a kept
// pointer would outlive its scene.
TuningManager* Editor() { return FindObjectOfType<TuningManager>(); }

// Empty when the label or its text component is missing, which OpenGarage takes to mean that the
// readout is not ready.
std::string PlateText() {
  GameObject* label = GameObject::Find("PlateText");
  Text* text = label != nullptr ? label->GetComponent<Text>() : nullptr;
  return text != nullptr ? text->text : "";
}

// Must be called on the main menu, where the garage button is. It waits twice: first for the
// scene, with the previous Manager gone, then for the editor to hold the car's plate and the
// readout to have text. Without the second wait a caller could read an empty plate.
bool OpenGarage(AutoplayDriver& d) {
  const Ref<Manager> previous(Manager::Instance());
  if (!d.PressButton("GarageButton")) return false;
  return d.RunUntil([&] { return SceneManager::ActiveSceneName() == scene_names::kGarage && !previous; }, 5.0,
                    "the garage loads") &&
         d.RunUntil([] { return Editor() != nullptr && Editor()->currentPlateController && !PlateText().empty(); }, 3.0,
                    "the plate editor takes the car's plate when the car stands in the garage");
}

bool LeaveGarage(AutoplayDriver& d) { return d.PressButton("Exit") && d.WaitForScene(scene_names::kMainMenu); }

// Follows one plate through three places: the editor that changes it, the garage loaded again and
// the car in the map. The readout text is compared between the garage visits, the digits and save
// key on the map, where the garage's readout is not used.
bool EditAndBuyThePlate(AutoplayDriver& d) {
  if (!OpenGarage(d)) return false;
  // Enough for the plate, whatever the session spent.
  if (!d.EditRecord([](Datas& record) { record.moneyFinance += 1500; })) return false;
  // Read after the 1500 was added, so the purchase should bring the balance back to what it was
  // before the top-up.
  const std::int64_t money = Manager::Instance()->myData->moneyFinance;
  const std::string before = PlateText();
  // The rear plate view brings the camera to the plate and keeps it there until pressed again.
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  const GameObject* station = GameObject::Find("PlateStation");
  if (!d.Expect(camera != nullptr && station != nullptr, "the garage has its camera and plate station")) return false;
  if (!d.PressButton("RearPlateView")) return false;
  d.Frames(5);
  // Five frames pass before the distance is measured, so a camera that only jumped to the plate
  // and drifted back would fail.
  d.Expect(Vector3::Distance(camera->transform().position(), station->transform().position()) < 2.0f,
           "the camera stays at the rear plate");
  if (!d.PressButton("RearPlateView")) return false;
  d.Frames(2);
  // Digit 2 is pressed twice and the layout comes last. The checks below compare the readout
  // before and after as a whole, so no particular digit or letter is assumed.
  for (const char* button : {"DigitUp0", "DigitUp2", "DigitUp2", "LetterUp0", "LetterDown2", "RegionUp", "UR"})
    if (!d.PressButton(button)) return false;
  d.Frames(2);
  const std::string edited = PlateText();
  d.Expect(edited != before, "the plate readout shows the edits (" + before + " -> " + edited + ")");
  auto* session = Editor()->shopSession.get();
  // Seven presses must still make a single entry at 1500, not one for each change.
  d.Expect(session != nullptr && session->BasketEntries().size() == 1 &&
               session->BasketEntries().front().displayName == Translate("garage.plateEntry") && session->TotalPrice() == 1500,
           "the plate is one basket entry at 1500");
  if (!d.PressButton("PlateBuy")) return false;
  d.Frames(3);
  d.Expect(Manager::Instance()->myData->moneyFinance == money - 1500, "the plate cost 1500");
  UzbDigit* digits = Editor()->currentPlateController.get();
  // A copy, like the save key below, because the garage and its plate objects are gone when the
  // map is compared with them.
  const std::vector<std::int32_t> bought = digits->GetDigits();
  const std::string saveName = digits->GetSaveKey();
  // The default of -1 keeps a missing key from passing as a stored 0.
  d.Expect(PlayerPrefs::GetInt("Digit_2_" + saveName, -1) == bought[2], "the bought digits are stored");
  if (!LeaveGarage(d)) return false;

  // The garage shown again starts from the bought plate.
  if (!OpenGarage(d)) return false;
  d.Frames(2);
  d.Expect(PlateText() == edited, "the garage shows the bought plate again (" + PlateText() + ")");
  if (!LeaveGarage(d)) return false;

  // The car in the map carries the same plate.
  if (!EnterMapFromMenu(d)) return false;
  if (!d.RunUntil([] { return SceneManager::ActiveSceneName() == scene_names::kMap && FindObjectOfType<UzbDigit>(); },
                  5.0, "the map loads with the player's car"))
    return false;
  d.Frames(5);
  auto* mapDigits = FindObjectOfType<UzbDigit>();
  // The key is compared as well as the digits: equal digits under another key would belong to a
  // different saved plate.
  d.Expect(mapDigits->GetSaveKey() == saveName && mapDigits->GetDigits() == bought,
           "the map's car shows the bought digits");
  d.Expect(mapDigits->frontPlateParent.get() != nullptr, "the map's car has its front plate");
  // The layout is recognised by where the first character stands, left of -2 on x, as the digits
  // are the same in any layout.
  d.Expect(mapDigits->GetPositions()[0].x < -2.0f, "the map's car has the UR layout");
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu);
}

// Edits a plate, then makes the purchase fail and checks that every part of the edit is undone:
// readout, region, stored region and button positions. The starting values are all taken before
// the first press.
bool PlateWithoutMoneyComesBack(AutoplayDriver& d) {
  if (!OpenGarage(d)) return false;
  // The player's real balance, put back at the end so that later steps are not left with 1499.
  const std::int64_t kept = Manager::Instance()->myData->moneyFinance;
  const std::string before = PlateText();
  RegionalPlateController* region = Editor()->_regionObject.get();
  const std::int32_t regionBefore = region->currentRegionalIndex;
  const Vector3 letterButton = GameObject::Find("LetterUp2")->transform().localPosition();
  d.Seconds(0.2);  // the region's step pause
  for (const char* button : {"DigitDown1", "RegionUp", "FZ"})
    if (!d.PressButton(button)) return false;
  // Makes sure the region really changed, otherwise finding the old one again below would prove
  // nothing.
  d.Expect(region->currentRegionalIndex != regionBefore, "the region stepped");
  // One short of the plate's price of 1500, the closest balance that must still be refused. It is
  // set after the edits, just before buying.
  if (!d.EditRecord([](Datas& record) { record.moneyFinance = 1499; })) return false;
  if (!d.PressButton("PlateBuy")) return false;
  d.Frames(2);
  d.Expect(PlateText() == before, "the plate is back after the failed purchase (" + PlateText() + ")");
  // The store is read too, since a region restored only on the car would come back wrong at the
  // next load.
  d.Expect(region->currentRegionalIndex == regionBefore &&
               PlayerPrefs::GetInt("RegionalIndex_" + region->GetSaveKey(), -1) == regionBefore,
           "the region is back, also in the store");
  d.Expect(GameObject::Find("LetterUp2")->transform().localPosition() == letterButton,
           "the letter buttons are back in place");
  d.Expect(Manager::Instance()->myData->moneyFinance == 1499, "the failed purchase took no money");
  return d.EditRecord([&](Datas& record) { record.moneyFinance = kept; }) && LeaveGarage(d);
}

// Uses the panels' own buttons directly. It adds no money, so the balance must already cover the
// body kit's price.
bool BodyKitBoughtLightsCancelled(AutoplayDriver& d) {
  if (!OpenGarage(d)) return false;
  auto* kitPanel = FindObjectOfType<OblisManager>();
  VariantShopPanel* lightPanel = FindObjectOfType<BackLightManager>();
  // Either light panel will do: the front one is taken only when the garage has no rear one.
  if (lightPanel == nullptr) lightPanel = FindObjectOfType<frontLightManager>();
  if (!d.Expect(kitPanel != nullptr && kitPanel->_playerCarS && lightPanel != nullptr && lightPanel->_playerCarS,
                "the garage car has a body kit panel and a light panel"))
    return false;
  const std::int64_t money = Manager::Instance()->myData->moneyFinance;
  StepVariant* kit = kitPanel->_playerCarS.get();
  // The step goes up while a higher variant exists, otherwise down: with three variants, 0 steps
  // to 1 and 2 steps back to 1. Either way the choice stays in range.
  const std::int32_t kitBefore = kit->currentOb;
  d.Expect(kitPanel->confirmButton && !kitPanel->confirmButton->gameObject().activeSelf(),
           "the body kit on the car is not offered for sale");
  (kitBefore + 1 < kit->VariantCount() ? kitPanel->upButton : kitPanel->downButton)->Click();
  // Read from the car after the click, so the stored value is checked against what was really
  // fitted.
  const std::int32_t kitChosen = kit->currentOb;
  d.Expect(kitPanel->confirmButton->gameObject().activeSelf(), "a body kit other than the bought one is offered");
  kitPanel->confirmButton->Click();
  d.Frames(2);
  d.Expect(Manager::Instance()->myData->moneyFinance == money - kitPanel->upgradePrice, "the body kit cost its price");
  d.Expect(PlayerPrefs::GetInt(kit->SaveKey(), -1) == kitChosen, "the bought body kit is stored");
  // The reference itself must be empty, unlike before the purchase, when the button existed but
  // was inactive.
  d.Expect(!kitPanel->confirmButton, "the body kit's buy button is gone after buying");

  StepVariant* lights = lightPanel->_playerCarS.get();
  const std::int32_t lightsBefore = lights->currentOb;
  (lightsBefore + 1 < lights->VariantCount() ? lightPanel->upButton : lightPanel->downButton)->Click();
  d.Expect(lights->currentOb != lightsBefore, "the lights stepped");
  lightPanel->cancelButton->Click();
  // The store is checked as well, so a previewed light that had been saved could not return on the
  // next load.
  d.Expect(lights->currentOb == lightsBefore && PlayerPrefs::GetInt(lights->SaveKey(), -1) == lightsBefore,
           "cancelling puts the bought lights back, also in the store");
  // The same sum as after the body kit, so neither the preview nor the cancel was charged.
  d.Expect(Manager::Instance()->myData->moneyFinance == money - kitPanel->upgradePrice, "cancelling costs nothing");
  return LeaveGarage(d);
}

}  // namespace

// Each of these three steps starts on the main menu and, when it succeeds, ends there.
const AutoplayStep kEditAndBuyThePlate{"a plate is edited in the garage, bought and seen on the map's car", EditAndBuyThePlate};
const AutoplayStep kPlateWithoutMoneyComesBack{"a plate the player cannot pay for comes back", PlateWithoutMoneyComesBack};
const AutoplayStep kBodyKitBoughtLightsCancelled{"a body kit is bought, a light change cancelled", BodyKitBoughtLightsCancelled};

}  // namespace cc
