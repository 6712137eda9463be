#include "scenes/main_menu_scene.h"

#include "platform/car_catalogue.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "progress/manager.h"
#include "progress/money_script.h"
#include "progress/promo_code.h"

namespace cc {

namespace {

// The record a first run starts from: the showroom's cars with their prices and names.
Datas ConfiguredRecord() {
  Datas record;
  auto catalogue = CarCatalogue::LoadFromContent();
  if (!catalogue) {
    Log::Error("MainMenu: " + catalogue.error() + "; the new record's car tables are used");
    return record;
  }
  record.availableCars.emplace();
  record.priceList.emplace();
  record.nameCars.emplace();
  for (const CarCatalogueEntry& car : catalogue.value().cars) {
    record.availableCars->push_back(car.ownedAtStart);
    record.priceList->push_back(car.price);
    record.nameCars->push_back(car.name);
  }
  return record;
}

GameObject* Child(GameObject& parent, std::string name) {
  GameObject* child = GameObject::Create(std::move(name));
  child->transform().SetParent(&parent.transform(), false);
  return child;
}

Text* AddText(GameObject& parent, std::string name, std::string initial) {
  auto* text = Child(parent, std::move(name))->AddComponent<Text>();
  text->text = std::move(initial);
  return text;
}

void BuildPromoPanel(GameObject& canvas) {
  GameObject* panel = Child(canvas, "PromoPanel");
  auto* promo = panel->AddComponent<PromoCode>();
  GameObject* accepted = Child(*panel, "PromoActive");
  AddText(*accepted, "PromoActiveText", "Промокод активирован!");
  accepted->SetActive(false);
  GameObject* refused = Child(*panel, "PromoCancel");
  AddText(*refused, "PromoCancelText", "Промокод недействителен");
  refused->SetActive(false);
  auto* input = Child(*panel, "InputPromo")->AddComponent<InputField>();
  input->setCharacterLimit(32);
  auto* confirm = Child(*panel, "PromoConfirm")->AddComponent<Button>();
  promo->PromoActive = accepted;
  promo->PromoCancel = refused;
  promo->inputPromo = input;
  confirm->onClick.AddListener([promo = Ref<PromoCode>(promo)] {
    if (promo) promo->SetThePromo();
  });
}

}  // namespace

void BuildMainMenuScene() {
  GameObject* menu = GameObject::Create("MainMenu");
  GameObject* canvas = Child(*menu, "Canvas");
  canvas->AddComponent<Canvas>();

  auto* manager = Child(*menu, "Manager")->AddComponent<Manager>();
  manager->myData = ConfiguredRecord();
  manager->MoneyText = {AddText(*canvas, "MoneyText", ""), AddText(*canvas, "ShopMoneyText", "")};
  Child(*menu, "PlayButton")->AddComponent<Button>()->onClick.AddListener([manager = Ref<Manager>(manager)] {
    if (manager) manager->SaveCarInfo();
  });

  BuildPromoPanel(*canvas);

  GameObject* coins = Child(*canvas, "Coins");
  auto* counter = coins->AddComponent<MoneyScript>();
  counter->moneytxt = AddText(*coins, "CoinsText", "0");
}

}  // namespace cc
