// Garage: a tuning part stepped in with a category button is bought with the basket screen, is
// paid, owned and fitted in the save record and stays so after the garage is loaded again; a
// basket the player cannot afford is rolled back; the category tabs open their panels one at a
// time and each panel's close button shuts it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "garage/car_tuning_visual_controller.h"
#include "garage/tuning_basket_ui.h"
#include "garage/tuning_category_manager.h"
#include "garage/tuning_shop_session.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

constexpr const char* kNotEnoughMoney = TuningShopSession::kRefusedMessage;  // the log line

TuningCategoryManager* Browser(const std::string& slotId) {
  GameObject* panel = GameObject::Find("Category_" + slotId);
  return panel != nullptr ? panel->GetComponent<TuningCategoryManager>() : nullptr;
}

// Presses the browser's up button, or its down button on the last variant, so the slot moves.
void StepAway(TuningCategoryManager& browser, CarTuningVisualController& car) {
  const bool atEnd = car.GetCurrentIndex(browser.slotId) >= car.GetVariantsCount(browser.slotId) - 1;
  (atEnd ? browser.downButton : browser.upButton)->Click();
}

bool FittedIn(const Datas& record, const std::string& carId, const std::string& slotId, std::int32_t variant) {
  if (!record.installedTuningParts) return false;
  return std::any_of(record.installedTuningParts->begin(), record.installedTuningParts->end(),
                     [&](const TuningInstalledPart& part) {
                       return part.carId == carId && part.slotId == slotId && part.variantIndex == variant;
                     });
}

bool Owns(const Datas& record, const std::string& partId) {
  return record.ownedTuningParts &&
         std::find(record.ownedTuningParts->begin(), record.ownedTuningParts->end(), partId) !=
             record.ownedTuningParts->end();
}

bool LoadGarage(AutoplayDriver& d) {
  // On a reload the old garage's manager goes with its scene.
  const Ref<Manager> previous(Manager::Instance());
  if (SceneManager::ActiveSceneName() == scene_names::kMainMenu) {
    if (!d.PressButton("GarageButton")) return false;  // from the menu, as the player goes
  } else {
    SceneManager::LoadScene(scene_names::kGarage);
  }
  if (!d.RunUntil([&] { return SceneManager::ActiveSceneName() == scene_names::kGarage && !previous; }, 10.0,
                  "the garage loads"))
    return false;
  d.Frames(3);  // every component of the garage has started
  return d.Expect(Manager::Instance() != nullptr && Manager::Instance()->myData.has_value(),
                  "the garage has a progress manager with a save record") &&
         d.Expect(FindObjectOfType<TuningShopSession>() != nullptr && FindObjectOfType<TuningBasketUI>() != nullptr &&
                      Browser("front_lights") != nullptr && Browser("spoiler") != nullptr,
                  "the garage has its shop, basket screen and category browsers");
}

bool GarageTuning(AutoplayDriver& d) {
  if (!LoadGarage(d)) return false;
  auto* session = FindObjectOfType<TuningShopSession>();
  auto* screen = FindObjectOfType<TuningBasketUI>();
  CarTuningVisualController* car = session->CurrentCar();
  if (!d.Expect(car != nullptr, "the shop is bound to the garage car")) return false;
  if (!d.Expect(!screen->buyButton->interactable(), "buying is off with an empty basket")) return false;

  // Buy one step of the front lights.
  const std::int64_t moneyBefore = Manager::Instance()->myData->moneyFinance;
  StepAway(*Browser("front_lights"), *car);
  if (!d.Expect(session->BasketEntries().size() == 1, "the stepped slot is in the basket")) return false;
  const TuningShopSession::BasketEntry bought = session->BasketEntries().front();
  const std::string carId = car->CarId();  // the garage shows the chosen car
  d.Expect(screen->buyButton->interactable(), "buying is on with an entry in the basket");
  d.Expect(screen->content->transform().childCount() == 1, "the basket screen shows one row");
  screen->buyButton->Click();
  d.Frames(1);

  const Datas& record = *Manager::Instance()->myData;
  d.Expect(record.moneyFinance == moneyBefore - bought.PriceToPay(), "the money fell by the part's price");
  d.Expect(bought.variantIndex == 0 || Owns(record, bought.partId), "the bought part is owned");
  d.Expect(FittedIn(record, carId, "front_lights", bought.variantIndex), "the bought part is fitted");
  d.Expect(session->BasketEntries().empty(), "the basket is empty after buying");

  // The stored record keeps it when the garage is loaded again.
  if (!LoadGarage(d)) return false;
  const Datas& stored = *Manager::Instance()->myData;
  d.Expect(stored.moneyFinance == moneyBefore - bought.PriceToPay(), "the stored money is the money after buying");
  d.Expect(bought.variantIndex == 0 || Owns(stored, bought.partId), "the stored record owns the part");
  d.Expect(FittedIn(stored, carId, "front_lights", bought.variantIndex), "the stored record has the part fitted");
  session = FindObjectOfType<TuningShopSession>();
  screen = FindObjectOfType<TuningBasketUI>();
  car = session->CurrentCar();
  d.Expect(car->GetCurrentIndex("front_lights") == bought.variantIndex, "the reloaded car shows the bought part");

  // A basket that costs more than the player has is rolled back.
  const std::int64_t moneyKept = Manager::Instance()->myData->moneyFinance;
  const std::int32_t spoilerBefore = car->GetCurrentIndex("spoiler");
  StepAway(*Browser("spoiler"), *car);
  const std::int32_t total = session->TotalPrice();
  if (!d.Expect(total > 0, "the new spoiler costs money")) return false;
  if (!d.EditRecord([&](Datas& record) { record.moneyFinance = total - 1; })) return false;
  screen->buyButton->Click();
  d.Frames(1);
  d.Expect(car->GetCurrentIndex("spoiler") == spoilerBefore, "the spoiler is back after the failed purchase");
  d.Expect(Manager::Instance()->myData->moneyFinance == total - 1, "a failed purchase takes no money");
  d.Expect(session->BasketEntries().empty(), "the basket is empty after the rollback");
  const auto& logs = d.engine().logs();
  d.Expect(std::any_of(logs.begin(), logs.end(), [](const LogEntry& e) { return e.text == kNotEnoughMoney; }),
           "the rollback is logged");

  // Leave the player's money as it was for the rest of the session.
  return d.EditRecord([&](Datas& record) { record.moneyFinance = moneyKept; }) && d.PressButton("Exit") &&
         d.WaitForScene(scene_names::kMainMenu);
}

// Each category tab opens its panel alone, and the panel's close button shuts it; the plate
// editor and the part rows are one of them, open when the garage opens.
bool GarageCategoriesOpenOneAtATime(AutoplayDriver& d) {
  if (!LoadGarage(d)) return false;
  const struct {
    const char* tab;
    const char* panel;
  } categories[] = {{"PaintCategory", "PaintPanel"},         {"RimColorCategory", "RimColorPanel"},
                    {"WheelSizeCategory", "WheelSizePanel"}, {"UpgradesCategory", "UpgradesPanel"},
                    {"PlatesCategory", "PlatesAndKitsPanel"}};
  auto shown = [](const char* name) {
    GameObject* panel = GameObject::Find(name);
    return panel != nullptr && panel->activeInHierarchy();
  };
  auto onlyOpen = [&](const char* wanted) {
    for (const auto& c : categories)
      if (shown(c.panel) != (wanted != nullptr && std::string(wanted) == c.panel)) return false;
    return true;
  };
  if (!d.Expect(onlyOpen("PlatesAndKitsPanel"), "the garage opens on the plate editor and part rows alone")) return false;
  for (const auto& c : categories) {
    if (!d.PressButton(c.tab)) return false;
    if (!d.Expect(onlyOpen(c.panel), std::string(c.tab) + " opens " + c.panel + " and shuts the rest")) return false;
    if (!d.PressButton("ClosePanel")) return false;
    if (!d.Expect(onlyOpen(nullptr), std::string("the close button shuts ") + c.panel)) return false;
  }
  return d.PressButton("PlatesCategory") && d.Expect(onlyOpen("PlatesAndKitsPanel"), "the plate tab opens the editor again");
}

}  // namespace

const AutoplayStep kGarageTuning{"garage tuning is bought and rolled back", GarageTuning};
const AutoplayStep kGarageCategories{"garage categories open one at a time and close", GarageCategoriesOpenOneAtATime};

}  // namespace cc
