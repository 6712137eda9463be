#include "scenes/main_menu/main_menu_scene.h"

#include "scenes/main_menu/daily_rewards_screen.h"
#include "scenes/main_menu/menu_profile.h"
#include "scenes/main_menu/online_menu.h"
#include "scenes/main_menu/settings_screen.h"

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "progress/manager.h"
#include "progress/money_script.h"
#include "progress/promo_code.h"
#include "scenes/main_menu/main_menu_layout_building.h"
#include "scenes/common/save_problem_notice_building.h"
#include "scenes/common/scene_building.h"
#include "scenes/common/scene_names.h"
#include "scenes/common/shell_scene_pieces.h"

namespace cc {

namespace {

void BuildPromoPanel(GameObject& canvas) {
  GameObject* panel = Child(canvas, "PromoPanel");
  auto* promo = panel->AddComponent<PromoCode>();
  GameObject* accepted = Child(*panel, "PromoActive");
  Localized(AddText(*accepted, "PromoActiveText", ""), "promo.accepted");
  accepted->SetActive(false);
  GameObject* refused = Child(*panel, "PromoCancel");
  Localized(AddText(*refused, "PromoCancelText", ""), "promo.refused");
  refused->SetActive(false);
  GameObject* inputObject = Child(*panel, "InputPromo");
  auto* input = inputObject->AddComponent<InputField>();
  input->setCharacterLimit(32);
  Localized(AddText(*inputObject, "Placeholder", ""), "promo.placeholder");
  auto* confirm = Localized(AddButton(*panel, "PromoConfirm", ""), "promo.activate");
  promo->PromoActive = accepted;
  promo->PromoCancel = refused;
  promo->inputPromo = input;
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
  AddSaveProblemNotice(*canvas);

  AddText(*canvas, "Title", "City Courier", 40);
  manager->MoneyText = {AddText(*canvas, "MoneyText", ""), AddText(*canvas, "ShopMoneyText", "", 16)};
  LoadingScenes* loader = AddSceneLoader();
  AddAdsServices();
  Button* play = Localized(AddButton(*canvas, "PlayButton", ""), "menu.play");
  play->onClick.AddListener([manager = Ref<Manager>(manager)] {
    if (manager) manager->SaveCarInfo();
  });
  PutInterstitialBefore(*play, scene_names::kMap);
  LoadThroughLoader(*Localized(AddButton(*canvas, "ShowroomButton", ""), "menu.showroom"), *loader, scene_names::kShowroom);
  LoadThroughLoader(*Localized(AddButton(*canvas, "GarageButton", ""), "menu.garage"), *loader, scene_names::kGarage);
  AddOnlineMenu(*canvas, *loader);

  BuildPromoPanel(*canvas);
  AddMenuProfile(*canvas);
  AddDailyRewardsScreen(*canvas);
  AddSettingsScreen(*canvas);

  GameObject* coins = Child(*canvas, "Coins");
  auto* counter = coins->AddComponent<MoneyScript>();
  counter->moneytxt = AddText(*coins, "CoinsText", "0");

  Localized(AddButton(*canvas, "QuitButton", ""), "common.exit")->onClick.AddListener([] { Application::Quit(); });
  LayOutMainMenu(*canvas);
}

}  // namespace cc
