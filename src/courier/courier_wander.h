#pragma once
// The courier job on the player's car: after a wait it offers an order with a random pay, sends
// the car to a pick-up point and then to a delivery point, draws the route there along the
// navigation mesh, and has the courier HUD credit the pay on arrival.

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/navigation/navmesh.h"

namespace cc {

class LineRenderer;
class MoneyAdder;

class CourierWander : public Component {
 public:
  float lineUpdateInterval = 0.22f;
  float reachDistance = 1.8f;
  float minWaitTime = 5;
  float maxWaitTime = 30;
  float minDistance = 50;
  float maxDistance = 800;
  float lineHeightOffset = 0.15f;
  Color pathColor{0, 1, 1, 1};
  float lineWidth = 0.18f;
  std::vector<Ref<GameObject>> givePoints;
  std::vector<Ref<GameObject>> deliveryPoints;
  std::int32_t CourrierMoney = 7'000'000;
  std::int32_t CourrierMoneyLow = 3'000'000;
  std::int32_t CourrierBonus5x = 15'000'000;
  std::int32_t BonusCount = 0;

  // Run-time state.
  std::int32_t CurrentMoneyGive = 0;
  bool orderAccepted = false;
  bool hasPackage = false;
  Vector3 currentTarget;
  float updateTimer = 0;
  Ref<LineRenderer> lineRenderer;
  Ref<MoneyAdder> ourMoney;

  static constexpr int kPickTries = 20;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // The scene's order cycle (the first enabled one), for the views that show its target every
  // frame without walking the scene's objects.
  static CourierWander* Current();

  void AcceptOrder();
  void DeclineOrder();

  // An offer is on screen, waiting for the player's answer.
  bool offerShowing() const { return offerShowing_; }
  bool HasTarget() const { return currentTarget.SqrMagnitude() >= 1e-10f; }
  // A point of the list as the order picks it: see the pick rule in the .cpp.
  GameObject* GetRandomPoint(const std::vector<Ref<GameObject>>& points) const;
  void RecalculateAndDrawPath();
  void ClearPath();

 private:
  Routine WaitAndOfferOrder(float seconds);
  void CompleteDelivery();
  void GoTo(const std::vector<Ref<GameObject>>& points);
  void BeginWait(float seconds);
  bool offerShowing_ = false;
  NavMeshPath path_;  // reused by every route query
};

// Fills `points` with the direct children, in order, of the scene object named `parentName`;
// answers false when there is no such object.
bool CollectChildPoints(const char* parentName, std::vector<Ref<GameObject>>& points);

}  // namespace cc
