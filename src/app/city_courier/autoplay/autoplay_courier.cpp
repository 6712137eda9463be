// Courier work on the map: an order is taken with the HUD's button and driven to its pick-up
// and delivery points by a bot steering along the route line; the pay lands in the save record
// and "order_completed" reports the trip's duration. A rewarded ad doubles the next order's pay.
// Passing close to traffic scores, a crash keeps the best score, a mud heap dirties the car (the
// car wash cleans it for money), a coin disappears, and the odometer is stored under the car.
// The status line names the leg and counts the metres left down as the car drives.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

#include "autoplay.h"
#include "session_steps.h"
#include "autoplay_shell.h"
#include "courier/car_odometer.h"
#include "courier/coin_test.h"
#include "courier/courier_wander.h"
#include "courier/crash_detect.h"
#include "courier/crash_notice.h"
#include "courier/dirt_collision.h"
#include "courier/money_adder.h"
#include "courier/score_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "platform/render/line_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_text.h"
#include "platform/vehicle/vehicle_input_binding.h"
#include "platform/vehicle/vehicle_kit.h"
#include "progress/manager.h"
#include "courier/courier_target_view.h"
#include "scenes/common/scene_names.h"
#include "city/traffic/traffic_car.h"

namespace cc {
namespace {

constexpr const char* kCompletedPrefix = "<color=blue>[Analytics]</color> order_completed - {\"time\":\"";

CourierWander* Cycle() { return FindObjectOfType<CourierWander>(); }
MoneyAdder* Hud() { return FindObjectOfType<MoneyAdder>(); }

// What the courier status line reads now ("" without one).
std::string StatusLine() {
  const CourierTargetView* view = FindObjectOfType<CourierTargetView>();
  const Text* text = view != nullptr ? view->statusText.get() : nullptr;
  return text != nullptr ? text->text : std::string();
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The words of a string-table text before its number, in the player's language.
std::string TextBefore(const char* key) {
  const std::string pattern = Localization::GetString("Game", key);
  return pattern.substr(0, pattern.find("{0}"));
}
std::int64_t Money() { return Manager::Instance()->myData->moneyFinance; }

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// Steers the player's car along the route line as a player would: aims at the next corner a
// few metres ahead, keeps a town speed and slows down to stop on the target.
void SteerAlongRoute(CarController& car, const CourierWander& cycle) {
  VehicleInputs& in = VehicleKit::Get().playerInputs();
  const Vector3 at = car.transform().position();
  const LineRenderer* line = cycle.lineRenderer.get();
  Vector3 aim = cycle.currentTarget;
  if (line != nullptr)
    for (const Vector3& corner : line->positions())
      if (Vector3::Distance(Flat(corner), Flat(at)) > 4) {
        aim = corner;
        break;
      }
  const Vector3 forward = Flat(car.transform().forward());
  const Vector3 right = Flat(car.transform().right());
  const float left = Vector3::Distance(Flat(at), Flat(cycle.currentTarget));
  float wanted = std::clamp(left * 2.2f, 5.0f, 45.0f);  // km/h
  // A traffic car ahead in the way is passed on its other side, slowly.
  for (TrafficCar* traffic : FindObjectsOfType<TrafficCar>()) {
    const Vector3 offset = Flat(traffic->transform().position() - at);
    const float ahead = Vector3::Dot(offset, forward);
    const float beside = Vector3::Dot(offset, right);
    if (ahead <= 0 || ahead > 16 || std::fabs(beside) > 2.6f) continue;
    aim = traffic->transform().position() - right * ((beside >= 0 ? 1.0f : -1.0f) * 3.6f);
    wanted = std::min(wanted, 12.0f);
  }
  const Vector3 to = Flat(aim - at);
  const float angle = std::atan2(Vector3::Dot(to, right), Vector3::Dot(to, forward));
  if (std::fabs(angle) > 0.5f) wanted = std::min(wanted, 18.0f);  // round the corner gently
  const float kmh = car.speed();
  in.steer = std::clamp(angle / 0.6f, -1.0f, 1.0f);
  in.throttle = kmh < wanted ? std::clamp((wanted - kmh) / 10, 0.2f, 1.0f) : 0.0f;
  in.brake = kmh > wanted + 4 ? std::clamp((kmh - wanted) / 10, 0.3f, 1.0f) : 0.0f;
  in.handbrake = 0;
  in.boost = 0;
}

// Drives until the cycle leaves the given leg (the pick-up reached, or the order delivered).
// Drives the leg under way; `statusLines` (when given) collects every text the status line showed.
bool DriveLeg(AutoplayDriver& d, bool toDelivery, double maxSeconds, std::set<std::string>* statusLines = nullptr) {
  VehicleInputBinding::Get().enabled = false;
  // Stuck against a lamp post, a kerb or a car: back off for a moment, wheels the other way.
  double stuckFor = 0, reversingFor = 0;
  float reverseSteer = 0;
  const bool done = d.RunUntil(
      [&] {
        CarController* car = PlayerCar();
        CourierWander* cycle = Cycle();
        if (car == nullptr || cycle == nullptr) return false;
        if (toDelivery ? !cycle->orderAccepted : cycle->hasPackage) return true;
        if (statusLines != nullptr) statusLines->insert(StatusLine());
        VehicleInputs& in = VehicleKit::Get().playerInputs();
        if (reversingFor > 0) {
          reversingFor -= AutoplayDriver::kFrame;
          in = {};
          in.brake = 1;
          in.steer = reverseSteer;
          return false;
        }
        SteerAlongRoute(*car, *cycle);
        stuckFor = in.throttle > 0 && car->speed() < 2 ? stuckFor + AutoplayDriver::kFrame : 0;
        if (stuckFor > 2) {
          stuckFor = 0;
          reversingFor = 1.5;
          reverseSteer = in.steer > 0 ? -1.0f : 1.0f;
        }
        return false;
      },
      maxSeconds, toDelivery ? "the bot drives the parcel to the delivery point" : "the bot drives to the pick-up point");
  VehicleKit::Get().playerInputs() = {};
  VehicleInputBinding::Get().enabled = true;
  if (!done)
    if (CarController* car = PlayerCar(); car != nullptr && Cycle() != nullptr) {
      const Vector3 at = car->transform().position(), to = Cycle()->currentTarget;
      d.Expect(false, "(the car " + car->gameObject().name() + " stood at " + std::to_string(at.x) + ", " +
                          std::to_string(at.z) + " at " + std::to_string(car->speed()) + " km/h; the target was " +
                          std::to_string(to.x) + ", " + std::to_string(to.z) + ")");
    }
  return done;
}

bool WaitForOffer(AutoplayDriver& d) {
  return d.RunUntil([] { return Cycle() != nullptr && Cycle()->offerShowing() && Hud()->courrierOurs; }, 40,
                    "a courier order is offered");
}

// The trip's duration as the "order_completed" line reports it, or -1.
int ReportedDuration(Engine& engine) {
  for (auto it = engine.logs().rbegin(); it != engine.logs().rend(); ++it)
    if (it->text.rfind(kCompletedPrefix, 0) == 0) return std::atoi(it->text.c_str() + std::string(kCompletedPrefix).size());
  return -1;
}

bool DeliverAnOrder(AutoplayDriver& d) {
  if (!EnterMapFromMenu(d)) return false;  // past the interstitial and the loading screen
  if (!d.RunUntil([] { return SceneManager::ActiveSceneName() == scene_names::kMap && PlayerCar() != nullptr; }, 5.0,
                  "the map loads with the player's car"))
    return false;
  if (!WaitForOffer(d)) return false;
  CourierWander& cycle = *Cycle();
  cycle.maxDistance = 260;  // a short trip keeps the session quick
  const std::int32_t pay = cycle.CurrentMoneyGive;
  const std::int64_t before = Money();
  if (!d.PressButton("AcceptOrderButton")) return false;
  const double startedAt = d.engine().gameTime();
  d.Expect(cycle.orderAccepted && cycle.HasTarget(), "accepting sends the car to a pick-up point");
  d.Expect(cycle.lineRenderer && cycle.lineRenderer->positionCount() >= 2, "the route line is drawn to it");
  d.Frames(1);
  const std::string toPickUp = TextBefore("courier.toPickUp");
  const std::string toDelivery = TextBefore("courier.toDelivery");
  d.Expect(StartsWith(StatusLine(), toPickUp), "the status line sends the courier to the pick-up");
  std::set<std::string> pickUpLines;
  if (!DriveLeg(d, false, 150, &pickUpLines)) return false;
  d.Expect(pickUpLines.size() > 5 && std::all_of(pickUpLines.begin(), pickUpLines.end(), [&](const std::string& line) {
             return StartsWith(line, toPickUp);
           }), "the status line counts the metres to the pick-up down (" + std::to_string(pickUpLines.size()) + " readings)");
  d.Expect(cycle.orderAccepted && cycle.HasTarget(), "the parcel is picked up and the route leads on");
  d.Frames(1);
  d.Expect(StartsWith(StatusLine(), toDelivery), "the status line turns to the delivery");
  if (!DriveLeg(d, true, 150)) return false;

  bool ok = d.Expect(Money() == before + pay, "the order's pay is credited");
  Manager::Instance()->LoadData();
  ok = d.Expect(Money() == before + pay, "and kept in the stored save record") && ok;
  const int expected = static_cast<int>(RoundHalfToEven(d.engine().gameTime() - startedAt));
  const int reported = ReportedDuration(d.engine());
  ok = d.Expect(reported >= expected - 1 && reported <= expected + 1 && reported > 0,
                "\"order_completed\" reports the trip's " + std::to_string(expected) + " s (got " +
                    std::to_string(reported) + ")") && ok;
  return ok;
}

bool DoubleThePayWithAnAd(AutoplayDriver& d) {
  if (!WaitForOffer(d)) return false;
  CourierWander& cycle = *Cycle();
  const std::int32_t pay = cycle.CurrentMoneyGive;
  const std::int64_t before = Money();
  if (!d.PressButton("AcceptOrderButton")) return false;
  // The HUD's ad button shows with the order; the watched ad pays the reward, then it hides.
  GameObject* adObject = nullptr;
  if (!d.RunUntil(
          [&] {
            adObject = GameObject::Find("DoublePayAdButton");
            const Button* button = adObject != nullptr ? adObject->GetComponent<Button>() : nullptr;
            return button != nullptr && button->IsInteractable();
          },
          6, "the HUD's rewarded-ad button is offered with the order"))
    return false;
  if (!d.PressButton("DoublePayAdButton")) return false;
  if (!d.RunUntil([&] { return cycle.CurrentMoneyGive == 2 * pay; }, 8, "the watched ad doubles the order's pay"))
    return false;
  d.Seconds(1);
  if (!CloseAdIfShown(d)) return false;
  d.Expect(GameObject::Find("DoublePayAdButton") == nullptr, "the ad button hides after its reward");
  Hud()->OnAdRewarded();  // a second reward for the same order is not paid
  d.Expect(cycle.CurrentMoneyGive == 2 * pay, "the pay is doubled once per order");
  // This time the car is taken straight to the points.
  CarController& car = *PlayerCar();
  for (int leg = 0; leg < 2 && cycle.orderAccepted; ++leg) {
    car.rigidbody()->Teleport(cycle.currentTarget, car.transform().rotation());
    car.rigidbody()->setVelocity(Vector3::Zero());
    d.Frames(3);
  }
  return d.Expect(!cycle.orderAccepted && Money() == before + 2 * static_cast<std::int64_t>(pay),
                  "the doubled pay is credited");
}

// Puts the player's car beside or in front of a traffic car, facing it and moving.
void MeetTraffic(CarController& car, const TrafficCar& traffic, float ahead, float beside, float speed) {
  const Vector3 forward = Flat(traffic.heading()).Normalized();
  const Vector3 left{-forward.z, 0, forward.x};
  const Vector3 at = traffic.transform().position() + forward * ahead + left * beside + Vector3{0, 0.3f, 0};
  car.rigidbody()->Teleport(at, Quaternion::LookRotation(forward * -1.0f));
  car.rigidbody()->setVelocity(forward * -speed);
  car.rigidbody()->setAngularVelocity(Vector3::Zero());
}

// A traffic car in the middle of a block, with road ahead of and behind it.
TrafficCar* StraightTraffic() {
  for (TrafficCar* traffic : FindObjectsOfType<TrafficCar>()) {
    if (traffic->inCrossing()) continue;
    const Vector3 at = traffic->transform().position();
    const float along = std::fabs(traffic->heading().x) > 0.5f ? at.x : at.z;
    const float intoBlock = std::fmod(along, traffic->city.blockPitch);
    if (intoBlock > 35 && intoBlock < 65) return traffic;
  }
  return nullptr;
}

bool TrafficScoreAndHazards(AutoplayDriver& d) {
  CarController& car = *PlayerCar();
  auto* score = car.gameObject().GetComponentInChildren<ScoreManager>();
  auto* crash = car.gameObject().GetComponentInChildren<CrashDetect>();
  if (!d.Expect(score != nullptr && crash != nullptr, "the player's car carries the score and crash volumes"))
    return false;

  TrafficCar* traffic = StraightTraffic();
  if (!d.Expect(traffic != nullptr, "traffic drives the roads")) return false;
  const float before = score->ScoreAC;
  MeetTraffic(car, *traffic, 25, 3.0f, 10);
  d.RunUntil([&] { return score->ScoreAC > before; }, 5, "passing close to a traffic car scores");
  const float scored = score->ScoreAC;
  d.Seconds(1);
  bool ok = d.Expect(scored - before >= 100 && score->scoreText && score->scoreText->text != "0",
                     "the near miss at about 36 km/h scores and counts up on screen");

  traffic = StraightTraffic();
  if (!d.Expect(traffic != nullptr, "a traffic car mid-block")) return false;
  MeetTraffic(car, *traffic, 10, 0, 6);
  ok = d.RunUntil([&] { return score->ScoreAC == 0; }, 5, "a crash into a traffic car ends the run of points") && ok;
  const CrashNotice* told = FindObjectOfType<CrashNotice>();
  // The run had at least the near miss's points when it ended; later near misses add to it.
  ok = d.Expect(told != nullptr && told->showing() && told->noticeText && !told->noticeText->text.empty() &&
                    told->noticeText->text != "map.crashRunEnded" && told->crashSound && told->crashSound->isPlaying(),
                "the crash says on screen that the run of points is over, with its points, and sounds") && ok;
  ok = d.Expect(crash->MaxScore >= static_cast<int>(scored) && PlayerPrefs::GetInt(CrashDetect::_keyScore) == crash->MaxScore,
                "the best score is kept under \"scoreMaximum\"") && ok;

  // A mud heap dirties the car; the car wash cleans it for its price.
  auto* dirt = car.gameObject().GetComponentInChildren<DirtCollision>();
  GameObject* heap = GameObject::FindWithTag("Obstacle");
  if (!d.Expect(dirt != nullptr && heap != nullptr, "the map has mud heaps and the car a dirt volume")) return false;
  car.rigidbody()->Teleport(heap->transform().position() + Vector3{0, 0.4f, 0}, car.transform().rotation());
  car.rigidbody()->setVelocity(Vector3::Zero());
  ok = d.RunUntil([&] { return dirt->dirty(); }, 3, "touching a mud heap shows dirt on the car") && ok;
  const std::int64_t beforeWash = Money();
  ok = d.PressButton("WashButton") && ok;
  ok = d.Expect(!dirt->dirty() && Money() == beforeWash - 100'000, "the car wash cleans the car for 100,000") && ok;

  // A coin on the road disappears under the car. Any coin left will do: the drives before this
  // may have taken some, which ones depending on the traffic met on the way.
  CoinTest* left = FindObjectOfType<CoinTest>();
  GameObject* coin = left != nullptr ? &left->gameObject() : nullptr;
  if (!d.Expect(coin != nullptr, "the map has coins")) return false;
  const Ref<GameObject> coinRef(coin);
  car.rigidbody()->Teleport(coin->transform().position() - Vector3{0, 0.7f, 0}, car.transform().rotation());
  ok = d.RunUntil([&] { return !coinRef; }, 3, "driving through a coin takes it") && ok;

  auto* odometer = car.gameObject().GetComponentInChildren<CarOdometer>();
  const std::string key = car.gameObject().name();
  ok = d.Expect(odometer != nullptr && odometer->GetTotalDistanceMeters() > 100 &&
                    PlayerPrefs::GetFloat(key) == odometer->GetTotalDistanceMeters(),
                "the odometer counted the trips and stores them under '" + key + "'") && ok;
  return d.PressButton("MenuButton") && d.WaitForScene(scene_names::kMainMenu) && ok;
}

}  // namespace

const AutoplayStep kDeliverAnOrder{"deliver a courier order along its route", DeliverAnOrder};
const AutoplayStep kDoubleThePayWithAnAd{"double a courier pay with the rewarded ad", DoubleThePayWithAnAd};
const AutoplayStep kTrafficScoreAndHazards{"score near traffic, crash, get dirty, take a coin", TrafficScoreAndHazards};

}  // namespace cc
