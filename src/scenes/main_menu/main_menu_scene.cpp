/*
 * Assembles the main menu: the progress manager and the canvas first, then the texts, buttons and
 * promo corner, with the side screens added by their own builders. The objects to be placed are
 * gathered in one MainMenuPieces record, and LayOutMainMenu positions them at the end, so their
 * place does not depend on the order in which they were made. The scene loader and the ads
 * services are created early because later steps are handed references to them.
 */
#include "scenes/main_menu/main_menu_scene.h"

#include "scenes/main_menu/daily_rewards_screen.h"
#include "scenes/main_menu/menu_profile.h"
#include "scenes/main_menu/online_menu.h"
#include "rewards/ads_initializer.h"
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

PromoPanelPieces BuildPromoPanel(GameObject& canvas) {
  GameObject* panel = Child(canvas, "PromoPanel");
  auto* promo = panel->AddComponent<PromoCode>();
  GameObject* accepted = Child(*panel, "PromoActive");
  Text* acceptedText = Localized(AddText(*accepted, "PromoActiveText", ""), "promo.accepted");
  // Both answers start hidden; PromoCode gets references to them below.
  accepted->SetActive(false);
  GameObject* refused = Child(*panel, "PromoCancel");
  Text* refusedText = Localized(AddText(*refused, "PromoCancelText", ""), "promo.refused");
  refused->SetActive(false);
  GameObject* inputObject = Child(*panel, "InputPromo");
  auto* input = inputObject->AddComponent<InputField>();
  input->setCharacterLimit(32);
  Localized(AddText(*inputObject, "Placeholder", ""), "promo.placeholder");
  auto* confirm = Localized(AddButton(*panel, "PromoConfirm", ""), "promo.activate");
  promo->PromoActive = accepted;
  promo->PromoCancel = refused;
  promo->inputPromo = input;
  confirm->onClick.AddListener(promo, &PromoCode::SetThePromo);
  input->onSubmit.AddListener(promo, &PromoCode::SetThePromo);  // Enter redeems as the button does
  // Filled by position in the order of PromoPanelPieces. The fields share one type, so a swapped
  // pair would still compile and put the wrong object in a place.
  return {panel, inputObject, &confirm->gameObject(), accepted, &acceptedText->gameObject(), refused,
          &refusedText->gameObject()};
}

}  // namespace

void BuildMainMenuScene() {
  Manager* manager = AddProgressManager();
  GameObject* menu = GameObject::Create("MainMenu");
  GameObject* canvas = Child(*menu, "Canvas");
  canvas->AddComponent<Canvas>();
  AddSaveProblemNotice(*canvas);

  MainMenuPieces pieces;  // laid out once all are made
  pieces.title = &AddText(*canvas, "Title", "City Courier", 40)->gameObject();
  Text* money = AddText(*canvas, "MoneyText", "");
  Text* shopMoney = AddText(*canvas, "ShopMoneyText", "", 16);
  // This assignment replaces the whole list, so it must stay ahead of AddDailyRewardsScreen, which
  // appends its own text; the other way round that text would be dropped.
  manager->MoneyText = {money, shopMoney};
  pieces.money = &money->gameObject();
  // The layout switches this second money text off, though it remains in the manager's list.
  pieces.shopMoney = &shopMoney->gameObject();
  LoadingScenes* loader = AddSceneLoader();
  const AdsServices ads = AddAdsServices();
  Button* play = Localized(AddButton(*canvas, "PlayButton", ""), "menu.play");
  // Registered before the step that leads to the map, so the car's data is saved first. Play is
  // not wired to the loader here, unlike showroom and garage.
  play->onClick.AddListener(manager, &Manager::SaveCarInfo);
  PutInterstitialBefore(*play, scene_names::kMap);
  Button* showroom = Localized(AddButton(*canvas, "ShowroomButton", ""), "menu.showroom");
  LoadThroughLoader(*showroom, *loader, scene_names::kShowroom);
  Button* garage = Localized(AddButton(*canvas, "GarageButton", ""), "menu.garage");
  LoadThroughLoader(*garage, *loader, scene_names::kGarage);
  // The corner index sets the height: 0, 1 and 2 land 68, 120 and 172 below the top edge, under
  // the nickname. The slots are therefore online, rewards, settings, whatever the order of these
  // calls.
  pieces.corner[0] = AddOnlineMenu(*canvas, *loader).openButton;

  pieces.promo = BuildPromoPanel(*canvas);
  pieces.nickname = AddMenuProfile(*canvas).nicknameField;
  pieces.corner[1] = AddDailyRewardsScreen(*canvas, *manager).openButton;
  pieces.corner[2] = AddSettingsScreen(*canvas, *ads.startUp).openButton;

  GameObject* coins = Child(*canvas, "Coins");
  auto* counter = coins->AddComponent<MoneyScript>();
  // The text is a child of the coins object, and the layout positions it inside that object's
  // rectangle.
  counter->moneytxt = AddText(*coins, "CoinsText", "0");
  pieces.coins = coins;
  pieces.coinsText = &counter->moneytxt->gameObject();

  Button* quit = Localized(AddButton(*canvas, "QuitButton", ""), "common.exit");
  // Quits at once; the confirmation made by AddMenuProfile belongs to the Esc key.
  quit->onClick.AddListener([] { Application::Quit(); });
  // The index is the row: the layout puts 0 to 3 at heights 108, 36, -36 and -108 from the centre.
  pieces.buttons[0] = &play->gameObject();
  pieces.buttons[1] = &showroom->gameObject();
  pieces.buttons[2] = &garage->gameObject();
  pieces.buttons[3] = &quit->gameObject();
  // Must follow the last assignment to pieces: the layout skips empty references, so a piece
  // filled in later would stay unplaced without any error.
  LayOutMainMenu(*canvas, pieces);
}

}  // namespace cc
