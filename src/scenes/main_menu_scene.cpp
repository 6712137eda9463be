/*
 * Builds the main menu's objects and ties the clicks to game components: the play button saves the
 * car's information through Manager, and the promo panel's confirm button runs PromoCode. Manager
 * is made first, because the money labels and the play button's listener need it.
 */
#include "scenes/main_menu_scene.h"

#include "platform/engine.h"
#include "platform/ui.h"
#include "progress/manager.h"
#include "progress/money_script.h"
#include "progress/promo_code.h"
#include "scenes/scene_building.h"

namespace cc {

namespace {

void BuildPromoPanel(GameObject& canvas) {
  GameObject* panel = Child(canvas, "PromoPanel");
  auto* promo = panel->AddComponent<PromoCode>();
  // Both result messages start hidden, and PromoCode gets the objects themselves so that it can
  // show either.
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
  // The listener keeps a Ref and tests it on each click, so an empty one makes the click do
  // nothing.
  confirm->onClick.AddListener([promo = Ref<PromoCode>(promo)] {
    if (promo) promo->SetThePromo();
  });
}

}  // namespace

void BuildMainMenuScene() {
  Manager* manager = AddProgressManager();
  GameObject* menu = GameObject::Create("MainMenu");
  GameObject* canvas = Child(*menu, "Canvas");
  canvas->AddComponent<Canvas>();

  // Two labels go in the list, one Manager serving both the menu's and the shop's.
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
