/*
 * Builds the courier's HUD on a canvas of its own and wires it to the components that drive it.
 * MoneyAdder is the hub: the order panels, their buttons, the delivery notices and two of the
 * sounds are stored in its fields, and the hotkeys, the notice hider and the car wash are then
 * filled in from it or pointed at it. The order blocks therefore have to be built before those
 * components. What the caller needs afterwards, such as the score and status labels, comes back in
 * CourierHud.
 */
#include "scenes/map/courier_hud.h"

#include <string>

#include "courier/benzine_filler.h"
#include "courier/car_wash.h"
#include "courier/money_adder.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "progress/money_script.h"
#include "rewards/ad_button.h"
#include "courier/courier_hotkeys.h"
#include "courier/courier_sounds.h"
#include "courier/crash_notice.h"
#include "courier/notice_auto_hide.h"
#include "scenes/common/scene_building.h"

namespace cc {
namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.1f, 0.78f};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.75f, 0.8f, 0.85f, 1};

// A point kept at `anchor` of the window (0..1 from the lower left) and `offset` layout units from
// it; the group's panels are placed around it.
GameObject* Group(GameObject& canvas, const char* name, Vector2 anchor, Vector2 offset) {
  GameObject* group = Child(canvas, name);
  Pin(*group, anchor, {0.5f, 0.5f}, offset, {0, 0});
  return group;
}

GameObject* Panel(GameObject& parent, const char* name, Vector2 at, Vector2 size, Color colour = kPanel) {
  GameObject* panel = Child(parent, name);
  Place(*panel, at, size);
  panel->AddComponent<Image>()->color = colour;
  return panel;
}

Text* Label(GameObject& parent, const char* name, std::string text, Vector2 at, Vector2 size, int fontSize,
            Color colour = kWhite, TextAnchor alignment = TextAnchor::MiddleCenter) {
  Text* label = AddText(parent, name, std::move(text), fontSize);
  Place(label->gameObject(), at, size);
  label->color = colour;
  label->alignment = alignment;
  return label;
}

Button* PlacedButton(GameObject& parent, const char* name, std::string caption, Vector2 at, Vector2 size, Color tint) {
  Button* button = AddButton(parent, name, std::move(caption));
  Place(button->gameObject(), at, size);
  button->gameObject().AddComponent<Image>()->color = tint;
  if (Text* text = button->gameObject().GetComponentInChildren<Text>(true)) text->color = kWhite;
  return button;
}

AudioSource* Sound(GameObject& parent, const char* name, AudioClipPtr clip) {
  auto* source = Child(parent, name)->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  // Otherwise the clip would play as soon as the scene starts; the source waits to be played.
  source->playOnAwake = false;
  return source;
}

// A notice starts hidden, so whatever later looks for its Text has to include inactive children.
GameObject* Notice(GameObject& parent, const char* name, const char* textKey, Color colour) {
  GameObject* notice = Panel(parent, name, {0, 0}, {520, 64});
  Localized(Label(*notice, "Text", "", {0, 0}, {520, 64}, 30, colour), textKey);
  notice->SetActive(false);
  return notice;
}

}  // namespace

CourierHud BuildCourierHud(Text* moneyText) {
  CourierHud out;
  GameObject* canvas = GameObject::Create("CourierCanvas");
  auto* root = canvas->AddComponent<Canvas>();
  root->sortingOrder = 1;
  root->scaleWithScreenSize = true;  // in step with the map's own HUD (map_hud_place.h)
  auto* hud = out.hud = canvas->AddComponent<MoneyAdder>();
  hud->moneyText = moneyText;

  // The offer, and the info panel in its place between orders.
  GameObject* bottom = Group(*canvas, "OrderArea", {0.5f, 0}, {0, 120});
  // This panel spans 35 to 205 units above the window's bottom edge and the info panel 40 to 120,
  // so showing both at once would put one over the other.
  GameObject* offer = Panel(*bottom, "OrderPanel", {0, 0}, {460, 170});
  Localized(Label(*offer, "Title", "", {0, 58}, {440, 36}, 28, kWhite), "courier.newOrderTitle");
  Localized(Label(*offer, "PayLabel", "", {-120, 16}, {140, 34}, 22, kMuted), "courier.pay");
  hud->GivingMoney = Label(*offer, "GivingMoney", "0", {50, 16}, {240, 36}, 30, kGold, TextAnchor::MiddleLeft);
  hud->acceptOrderButton = Localized(PlacedButton(*offer, "AcceptOrderButton", "", {-110, -50}, {200, 48}, {0.15f, 0.6f, 0.25f, 1}), "courier.accept");
  hud->declineOrderButton = Localized(PlacedButton(*offer, "DeclineOrderButton", "", {110, -50}, {200, 48}, {0.7f, 0.18f, 0.15f, 1}), "courier.decline");
  hud->orderPanel = offer;

  GameObject* info = Panel(*bottom, "InfoPanel", {0, -40}, {460, 80});
  Localized(Label(*info, "Waiting", "", {0, 18}, {440, 30}, 22, kWhite), "courier.waiting");
  Localized(Label(*info, "DoneLabel", "", {-120, -16}, {170, 28}, 20, kMuted, TextAnchor::MiddleRight), "courier.delivered");
  hud->BonusText = Label(*info, "BonusText", "0", {-2, -16}, {50, 28}, 20, kGold, TextAnchor::MiddleLeft);
  Localized(Label(*info, "BestLabel", "", {90, -16}, {100, 28}, 20, kMuted, TextAnchor::MiddleRight), "courier.best");
  // A second label for the best score; the first is among the statistics at the top right, and a
  // caller that changes one has to change both.
  out.bestInInfo = Label(*info, "MaxText2", "0", {194, -16}, {90, 28}, 20, kGold, TextAnchor::MiddleLeft);
  hud->InfoPanel = info;

  // The order under way, at the top.
  GameObject* top = Group(*canvas, "ActiveArea", {0.5f, 1}, {0, -56});
  GameObject* active = Panel(*top, "ActivateOrder", {0, 0}, {560, 84});
  Localized(Label(*active, "PayLabel", "", {-200, 18}, {110, 30}, 22, kMuted, TextAnchor::MiddleRight), "courier.order");
  hud->GivingMoney1 = Label(*active, "GivingMoney1", "0", {-40, 18}, {200, 30}, 26, kGold, TextAnchor::MiddleLeft);
  out.status = Label(*active, "CourierStatus", "", {-60, -20}, {400, 28}, 20, kWhite, TextAnchor::MiddleLeft);
  hud->secondDecline = Localized(PlacedButton(*active, "CancelOrderButton", "", {200, 0}, {130, 56}, {0.55f, 0.2f, 0.18f, 1}), "courier.cancel");
  // The rewarded ad that doubles the pay, offered while an order is under way.
  Button* doubling = Localized(PlacedButton(*active, "DoublePayAdButton", "", {200, -66}, {190, 44}, {0.75f, 0.55f, 0.1f, 1}), "courier.doublePay");
  hud->adButton = doubling->gameObject().AddComponent<AdButton>();
  hud->adButtonObject = &doubling->gameObject();
  // Hidden by itself as well as through its parent, so showing the order panel does not bring up
  // the ad button; that has to be switched on separately.
  doubling->gameObject().SetActive(false);
  active->SetActive(false);
  hud->ActivateOrder = active;

  GameObject* banner = Group(*canvas, "NewOrderArea", {0.5f, 1}, {0, -150});
  hud->newOrder = Notice(*banner, "NewOrder", "courier.newOrderNotice", kGold);

  GameObject* middle = Group(*canvas, "NoticeArea", {0.5f, 0.62f}, {0, 0});
  hud->DeliveryTook = Notice(*middle, "DeliveryTook", "courier.pickedUp", {1.0f, 0.75f, 0.2f, 1});
  hud->DeliveryDostavlen = Notice(*middle, "DeliveryDostavlen", "courier.deliveredNotice", {0.35f, 1.0f, 0.45f, 1});
  hud->DeliveryOtmena = Notice(*middle, "DeliveryOtmena", "courier.cancelled", {1.0f, 0.45f, 0.4f, 1});
  auto* hider = canvas->AddComponent<NoticeAutoHide>();
  // The three share one spot, so two shown together would overlap. The new order banner and the
  // crash notice are not in this list and are held by MoneyAdder and CrashNotice.
  hider->notices = {hud->DeliveryTook, hud->DeliveryDostavlen, hud->DeliveryOtmena};

  auto* keys = canvas->AddComponent<CourierHotkeys>();
  // These are the buttons created in the order blocks above, read from the hub's fields, so this
  // must come after them.
  keys->accept = hud->acceptOrderButton;
  keys->decline = hud->declineOrderButton;
  keys->cancel = hud->secondDecline;

  // A crash that ends a run of points, over the middle of the road ahead.
  GameObject* crashArea = Group(*canvas, "CrashNoticeArea", {0.5f, 0.78f}, {0, 0});
  GameObject* crashPanel = Notice(*crashArea, "CrashNotice", "", {1.0f, 0.4f, 0.3f, 1});
  auto* crash = out.crash = canvas->AddComponent<CrashNotice>();
  crash->notice = crashPanel;
  // The true is needed: Notice has already hidden the panel, and an ordinary search passes over
  // inactive objects.
  crash->noticeText = crashPanel->GetComponentInChildren<Text>(true);
  crash->crashSound = Sound(*canvas, "CrashSound", CrashClip());
  hud->notificationS = Sound(*canvas, "NotificationSound", OrderChimeClip());
  hud->cashSound = Sound(*canvas, "CashSound", CashClip());

  // Score, best score, coins and the odometer, top right.
  GameObject* stats = Group(*canvas, "StatsArea", {1, 1}, {-16 - 140, -58 - 75});  // below the camera switch
  Panel(*stats, "StatsPanel", {0, 0}, {280, 150});
  // Both arrays and the values[] indices read after the loop follow one order; moving an entry
  // means changing all of them.
  const char* names[] = {"Score", "Best", "Coins", "Distance"};
  const char* captions[] = {"stats.score", "stats.best", "stats.coins", "stats.distance"};
  Text* values[4] = {};
  for (int k = 0; k < 4; ++k) {
    // Centres fall at 52, 18, -16 and -50, which with rows 30 high stay inside the panel's 75
    // either way.
    const float y = 52 - 34.0f * static_cast<float>(k);
    // The joined name is a temporary that lives until the whole call ends, so the pointer from
    // c_str() stays valid while Label runs.
    Localized(Label(*stats, (std::string(names[k]) + "Label").c_str(), "", {-70, y}, {120, 30}, 20, kMuted, TextAnchor::MiddleLeft),
              captions[k]);
    values[k] = Label(*stats, (std::string(names[k]) + "Value").c_str(), "0", {60, y}, {140, 30}, 22, kWhite,
                      TextAnchor::MiddleRight);
  }
  out.score = values[0];
  out.best = values[1];
  out.distance = values[3];
  // The coins label goes to MoneyScript instead of back to the caller; out.coins returns the
  // component, the type BuildCoins takes as its counter.
  auto* coins = out.coins = stats->AddComponent<MoneyScript>();
  coins->moneytxt = values[2];

  // Fuel and the car wash, which costs money.
  GameObject* service = Group(*canvas, "ServiceArea", {1, 0.5f}, {-110, -60});
  auto* filler = service->AddComponent<BenzineFiller>();
  auto* wash = service->AddComponent<CarWash>();
  wash->money = hud;
  Localized(PlacedButton(*service, "FuelButton", "", {0, 30}, {190, 46}, {0.2f, 0.35f, 0.6f, 1}), "service.refuel")
      ->onClick.AddListener(filler, &BenzineFiller::FillBenzine);
  // The price in the caption comes from kCarWashCost, so a new cost shows up here by itself.
  Localized(PlacedButton(*service, "WashButton", "", {0, -26}, {190, 46}, {0.2f, 0.45f, 0.55f, 1}), "service.wash",
            {FormatMoney(kCarWashCost)})
      ->onClick.AddListener(wash, &CarWash::Wash);
  return out;
}

}  // namespace cc
