/*
 * Runs the order cycle as a small state machine: a timed offer, a trip to a pick-up point, a trip
 * to a delivery point, then a new wait. The flags offerShowing_, orderAccepted and hasPackage hold
 * the stage, and a zero currentTarget means there is nowhere to drive. Waiting happens in a
 * coroutine, while Update checks for arrival and redraws the route. A new wait begins only when an
 * order is completed or declined, which keeps a single offer in play.
 */
#include "courier/courier_wander.h"

#include "analytics/analytics_data_collector.h"
#include "courier/money_adder.h"
#include "platform/audio/audio_source.h"
#include "platform/core/enabled_registry.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/ui_text.h"
#include "progress/manager.h"

namespace cc {
namespace {

// Seconds before the first offer; later waits are drawn between minWaitTime and maxWaitTime.
constexpr float kFirstOfferWait = 5;

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* target = object.get()) target->SetActive(shown);
}

void Play(const Ref<AudioSource>& sound) {
  if (AudioSource* source = sound.get()) source->Play();
}

}  // namespace

bool CollectChildPoints(const char* parentName, std::vector<Ref<GameObject>>& points) {
  GameObject* parent = GameObject::Find(parentName);
  if (parent == nullptr) return false;
  const Transform& children = parent->transform();
  for (int i = 0; i < children.childCount(); ++i) points.emplace_back(&children.GetChild(i)->gameObject());
  return true;
}

void CourierWander::Awake() {
  lineRenderer = GetComponent<LineRenderer>();
  if (!lineRenderer) lineRenderer = gameObject().AddComponent<LineRenderer>();
  ourMoney = FindObjectOfType<MoneyAdder>();
  if (!ourMoney)
    Log::Warning("There's no Money adder");
  else
    Show(ourMoney->orderPanel, false);

  // Cannot be empty here: the renderer was either found or added just above.
  LineRenderer& line = *lineRenderer;
  line.startWidth = line.endWidth = lineWidth;
  line.setSharedMaterial(Material::Create("CourierRoute", "Sprites/Default"));
  line.startColor = line.endColor = pathColor;
  // No positions means no visible line until a route is drawn.
  line.setPositionCount(0);
}

// Enlisting and delisting must stay paired, since Current() answers from this registry.
void CourierWander::OnEnable() { EnabledRegistry<CourierWander>::Enlist(*this); }
void CourierWander::OnDisable() { EnabledRegistry<CourierWander>::Delist(*this); }
CourierWander* CourierWander::Current() { return EnabledRegistry<CourierWander>::First(); }

void CourierWander::Start() {
  StartCoroutine(WaitAndOfferOrder(kFirstOfferWait));
  // Points set on the component win; the scene is searched only when a list is empty.
  if (givePoints.empty() && !CollectChildPoints("GivePoints", givePoints))
    Log::Warning("Объект GivePoints не найден!");
  if (deliveryPoints.empty() && !CollectChildPoints("DeliveryPoints", deliveryPoints))
    Log::Warning("Объект DeliveryPoints не найден!");
}

// Draws up to kPickTries random points and takes the first one strictly between minDistance and
// maxDistance from the courier. With 50 and 800, a point 30 away is drawn again and one 300 away
// is taken. When every try fails, one last draw is returned whatever its distance, so callers must
// allow for a far point, a near one or null.
GameObject* CourierWander::GetRandomPoint(const std::vector<Ref<GameObject>>& points) const {
  if (points.empty()) return nullptr;
  const int count = static_cast<int>(points.size());
  const Vector3 from = transform().position();
  for (int attempt = 0; attempt < kPickTries; ++attempt) {
    GameObject* point = points[static_cast<std::size_t>(Random::Range(0, count))].get();
    if (point == nullptr) continue;  // a point removed from the scene never passes
    const float distance = Vector3::Distance(from, point->transform().position());
    if (distance > minDistance && distance < maxDistance) return point;
  }
  return points[static_cast<std::size_t>(Random::Range(0, count))].get();
}

Routine CourierWander::WaitAndOfferOrder(float seconds) {
  co_await WaitForSeconds(seconds);
  CurrentMoneyGive = Random::Range(CourrierMoneyLow, CourrierMoney);
  // The flat bonus replaces the drawn pay when BonusCount is 5, or 10 and above; counts 6 to 9
  // keep the drawn pay.
  if (BonusCount == 5 || BonusCount >= 10) CurrentMoneyGive = CourrierBonus5x;
  // Set outside the HUD check, so the offer stands and can be accepted even without a HUD.
  offerShowing_ = true;
  if (MoneyAdder* hud = ourMoney.get()) {
    Show(hud->orderPanel, true);
    Show(hud->InfoPanel, false);
    Show(hud->newOrder, true);
    Play(hud->notificationS);
  }
  Log::Info("Поступил новый заказ! Ожидание выбора игрока...");
}

void CourierWander::BeginWait(float seconds) { StartCoroutine(WaitAndOfferOrder(seconds)); }

void CourierWander::AcceptOrder() {
  if (!offerShowing_) return;  // a second press, or no offer yet: nothing to take
  offerShowing_ = false;
  MoneyAdder* hud = ourMoney.get();
  if (hud != nullptr) {
    Show(hud->orderPanel, false);
    Show(hud->newOrder, false);
    Show(hud->ActivateOrder, true);
  }
  // Declining leaves this flag as it was, so an order dropped after the pick-up would otherwise
  // make the next one skip its first leg.
  hasPackage = false;
  orderAccepted = true;
  AnalyticsDataCollector::Instance().OnOrderStarted();
  if (hud != nullptr) hud->UpdateMoney();
  GoTo(givePoints);
  Log::Info("Заказ принят!");
}

// Serves both an offer turned down and an accepted order given up midway; either way the route is
// cleared and a new wait begins.
void CourierWander::DeclineOrder() {
  if (!offerShowing_ && !orderAccepted) return;  // nothing showing: no second wait, no second offer
  offerShowing_ = false;
  if (MoneyAdder* hud = ourMoney.get()) {
    Show(hud->orderPanel, false);
    Show(hud->newOrder, false);
    Show(hud->ActivateOrder, false);
    Show(hud->InfoPanel, true);
    Show(hud->DeliveryOtmena, true);
  }
  ClearPath();
  orderAccepted = false;
  Log::Info("Заказ отклонен. Ищем следующий...");
  BeginWait(Random::Range(minWaitTime, maxWaitTime));
}

void CourierWander::GoTo(const std::vector<Ref<GameObject>>& points) {
  GameObject* point = GetRandomPoint(points);
  if (point == nullptr) return;
  currentTarget = point->transform().position();
  // A zero timer makes the next Update redraw the route and start a fresh interval, on top of the
  // draw made here.
  updateTimer = 0;
  RecalculateAndDrawPath();
}

void CourierWander::Update() {
  if (!orderAccepted || !HasTarget()) return;
  // Arrival is judged by straight-line distance, not by the length of the route; the same test
  // serves both legs and hasPackage tells which one has ended.
  if (Vector3::Distance(transform().position(), currentTarget) <= reachDistance) {
    if (hasPackage) {
      CompleteDelivery();
      return;
    }
    hasPackage = true;
    // Must come before GoTo: it zeroes currentTarget, and would wipe out the delivery point if
    // called after.
    ClearPath();
    if (MoneyAdder* hud = ourMoney.get()) Show(hud->DeliveryTook, true);
    GoTo(deliveryPoints);
    return;
  }
  // The route starts at the car, so it is worked out again as the car moves, but only once per
  // lineUpdateInterval rather than every frame.
  updateTimer -= Time::deltaTime();
  if (updateTimer <= 0) {
    updateTimer = lineUpdateInterval;
    RecalculateAndDrawPath();
  }
}

void CourierWander::CompleteDelivery() {
  // Cleared first, so Update cannot deliver the same order again on the next frame.
  orderAccepted = false;
  ClearPath();
  MoneyAdder* hud = ourMoney.get();
  if (hud != nullptr) {
    Show(hud->DeliveryDostavlen, true);
    hud->ScoreKurrier(CurrentMoneyGive);
  }
  // Raised after the pay, and read when the next offer is made: counting from 0, the fifth
  // delivery makes it 5, so the sixth order is the one offered at the bonus pay.
  ++BonusCount;
  if (hud != nullptr) {
    if (Text* bonus = hud->BonusText.get()) bonus->text = std::to_string(BonusCount);
    Play(hud->cashSound);
    Show(hud->ActivateOrder, false);
  }
  if (Manager* manager = Manager::Instance()) manager->UpdateUI();
  if (hud != nullptr) Show(hud->InfoPanel, true);
  Log::Info("Доставка завершена!");
  AnalyticsDataCollector::Instance().OnOrderCompleted();
  BeginWait(Random::Range(minWaitTime, maxWaitTime));
}

void CourierWander::RecalculateAndDrawPath() {
  if (!HasTarget()) return;
  LineRenderer* line = lineRenderer.get();
  if (!NavMeshQueries::CalculatePath(transform().position(), currentTarget, path_)) return;  // the old line stays
  if (line == nullptr) return;
  // The count is set before the positions, because SetPosition writes to points that already
  // exist; each corner is then lifted by lineHeightOffset above the mesh.
  line->setPositionCount(static_cast<int>(path_.corners.size()));
  for (std::size_t i = 0; i < path_.corners.size(); ++i)
    line->SetPosition(static_cast<int>(i), path_.corners[i] + Vector3::Up() * lineHeightOffset);
}

void CourierWander::ClearPath() {
  if (LineRenderer* line = lineRenderer.get()) line->setPositionCount(0);
  // Zero is the mark for no target that HasTarget() tests, so a point at the world origin cannot
  // serve as a destination.
  currentTarget = Vector3::Zero();
}

}  // namespace cc
