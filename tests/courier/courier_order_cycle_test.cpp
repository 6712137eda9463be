// The courier order cycle with its HUD: offers after a wait with the pay rule, accept and
// decline, the trip to the pick-up and delivery points, the pay credited to the save record,
// the analytics events and the route line.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "courier_fixture.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/navigation/navmesh_walkable.h"

namespace cc {
namespace {

using test::CourierTest;

// Runs CourierWander and its HUD on the harness's simulated clock and checks the states an order
// passes through. A first wait leads to an offer; accepting sets the pick-up as target, reaching
// it sets the delivery point, and arriving there credits the pay and starts the next wait.
// Declining or cancelling leads back to a wait too. Clicks take effect only once the HUD has found
// the cycle, about two seconds in. The pay sits in the cycle's CurrentMoneyGive, which the HUD
// shows and the ad reward doubles, while the balance sits in Manager's record.
constexpr const char* kOffered = "Поступил новый заказ! Ожидание выбора игрока...";
// Stops before the value, which depends on the drive; the test appends it in quotes with the
// brace, as in {"time":"12"}.
constexpr const char* kCompleted = "<color=blue>[Analytics]</color> order_completed - {\"time\":";

// Both wait settings are 60 s, so an offer near 5 s can come only from a fixed first wait. The
// steps bracket it: nothing after 4.8 s, an offer 0.3 s later.
TEST_F(CourierTest, TheFirstOfferComesAfterFiveSecondsWhateverTheWaitSettingsAre) {
  cycle->minWaitTime = cycle->maxWaitTime = 60;
  harness.Step();
  StepSeconds(4.8);
  EXPECT_FALSE(cycle->offerShowing());
  EXPECT_FALSE(hud->orderPanel->activeSelf()) << "the cycle hides the offer panel when it is made";
  StepSeconds(0.3);
  EXPECT_TRUE(cycle->offerShowing());
  EXPECT_TRUE(harness.HasLog(kOffered));
  EXPECT_TRUE(hud->orderPanel->activeSelf());
  EXPECT_TRUE(hud->newOrder->activeSelf());
  EXPECT_FALSE(hud->InfoPanel->activeSelf());
  EXPECT_EQ(hud->notificationS->playCount(), 1);
}

// Bounds of 10 and 13 allow 10, 11 and 12. Sixty even draws miss one of the three with a chance
// below one in ten billion, so comparing the exact set is stable.
TEST_F(CourierTest, PayIsDrawnFromTheLowerBoundUpToButNotTheUpperOne) {
  cycle->CourrierMoneyLow = 10;
  cycle->CourrierMoney = 13;
  cycle->minWaitTime = cycle->maxWaitTime = 1;
  UntilFirstOffer();
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(cycle->offerShowing());
    seen.insert(cycle->CurrentMoneyGive);
    cycle->DeclineOrder();
    StepSeconds(1.1);
  }
  EXPECT_EQ(seen, (std::set<int>{10, 11, 12}));
}

TEST_F(CourierTest, TheSixthOfferAndEveryOneFromTheEleventhOnPayTheBonus) {
  cycle->CourrierMoneyLow = 100;
  cycle->CourrierMoney = 200;
  // 999 lies outside the ordinary range of 100 to 199, so seeing it identifies the bonus.
  cycle->CourrierBonus5x = 999;
  cycle->minWaitTime = cycle->maxWaitTime = 1;
  UntilFirstOffer();
  const struct {
    int completed;
    bool bonus;
  } cases[] = {{0, false}, {4, false}, {5, true}, {6, false}, {9, false}, {10, true}, {11, true}, {40, true}};
  for (const auto& c : cases) {
    // BonusCount holds finished deliveries, so 5 stands for the sixth offer and 10 for the
    // eleventh. It is set before the decline because the offer after the wait draws its pay from
    // it.
    cycle->BonusCount = c.completed;
    cycle->DeclineOrder();
    StepSeconds(1.1);
    ASSERT_TRUE(cycle->offerShowing());
    EXPECT_EQ(cycle->CurrentMoneyGive == 999, c.bonus) << c.completed << " deliveries done";
    // A bonus is swapped for 0 and passes; an ordinary pay must stay below the exclusive bound of
    // 200.
    EXPECT_LT(cycle->CurrentMoneyGive == 999 ? 0 : cycle->CurrentMoneyGive, 200);
  }
}

TEST_F(CourierTest, PointPickingKeepsToTheDistancesAndFallsBackAfterTwentyTries) {
  harness.Step();
  std::vector<Ref<GameObject>> none;
  EXPECT_EQ(cycle->GetRandomPoint(none), nullptr);

  // Exactly minDistance away fails the strict test; the other point always wins.
  GameObject* atMinimum = test::AddPoint(*givePoints, "AtMinimum", {50, 0, 0});
  GameObject* farEnough = test::AddPoint(*givePoints, "FarEnough", {0, 0, 300});
  GameObject* tooFar = test::AddPoint(*givePoints, "TooFar", {0, 0, 800});
  const std::vector<Ref<GameObject>> mixed{atMinimum, farEnough, tooFar};
  for (int i = 0; i < 50; ++i) EXPECT_EQ(cycle->GetRandomPoint(mixed), farEnough);

  // Every point too near: one is still chosen, with no distance test.
  GameObject* nearA = test::AddPoint(*givePoints, "NearA", {5, 0, 0});
  GameObject* nearB = test::AddPoint(*givePoints, "NearB", {0, 0, 5});
  const std::vector<Ref<GameObject>> tooNear{nearA, nearB};
  std::set<GameObject*> chosen;
  // Both points have to turn up, which shows that the fallback draws from the list and does not
  // settle on one fixed entry.
  for (int i = 0; i < 40; ++i) chosen.insert(cycle->GetRandomPoint(tooNear));
  EXPECT_EQ(chosen, (std::set<GameObject*>{nearA, nearB}));
}

TEST_F(CourierTest, PointsComeFromTheNamedParents) {
  harness.Step();
  ASSERT_EQ(cycle->givePoints.size(), 1u);
  EXPECT_EQ(cycle->givePoints[0], pickUp);
  ASSERT_EQ(cycle->deliveryPoints.size(), 1u);
  EXPECT_EQ(cycle->deliveryPoints[0], dropOff);
}

// Builds its own scene because CourierTest supplies the point parents that must be absent here.
// The order is still accepted, just without a target, and DeclineOrder must be able to clear it.
TEST(CourierPoints, WithoutTheNamedParentsTheCycleSaysSoAndAnAcceptedOrderHasNoTarget) {
  EngineHarness harness;
  auto* cycle = GameObject::Create("Car")->AddComponent<CourierWander>();
  harness.Step();
  EXPECT_TRUE(cycle->givePoints.empty());
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Объект GivePoints не найден!"));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Объект DeliveryPoints не найден!"));
  harness.StepSeconds(5.2, 0.1);
  cycle->AcceptOrder();
  EXPECT_TRUE(cycle->orderAccepted);
  EXPECT_FALSE(cycle->HasTarget());
  cycle->DeclineOrder();
  EXPECT_FALSE(cycle->orderAccepted) << "the player can still cancel it";
}

TEST_F(CourierTest, AWholeDeliveryPaysIntoTheSaveRecordAndReportsItsDuration) {
  // The upper bound is exclusive, so this range leaves one possible pay and the amounts below can
  // be exact.
  cycle->CourrierMoneyLow = 5'000'000;
  cycle->CourrierMoney = 5'000'001;
  UntilFirstOffer();
  const std::int64_t before = Money();
  parts.accept->Click();
  EXPECT_TRUE(cycle->orderAccepted);
  EXPECT_FALSE(cycle->hasPackage);
  EXPECT_TRUE(hud->ActivateOrder->activeSelf());
  EXPECT_FALSE(hud->orderPanel->activeSelf());
  EXPECT_TRUE(hud->adButtonObject->activeSelf()) << "the ad button comes with the order";
  EXPECT_EQ(cycle->currentTarget, pickUp->transform().position());
  EXPECT_EQ(hud->GivingMoney->text, "5,000,000");
  EXPECT_EQ(hud->GivingMoney1->text, "5,000,000");
  EXPECT_TRUE(harness.HasLog("Заказ принят!"));
  EXPECT_TRUE(harness.HasLog("<color=blue>[Analytics]</color> order_started - {}"));

  const float startedAt = Time::time();
  StepSeconds(12.4);
  // Exactly reachDistance from the pick-up: reached, and sent on to the delivery point at once.
  DriveTo(pickUp->transform().position() + Vector3{0, 0, cycle->reachDistance});
  EXPECT_TRUE(cycle->hasPackage);
  EXPECT_TRUE(hud->DeliveryTook->activeSelf());
  EXPECT_EQ(cycle->currentTarget, dropOff->transform().position());

  DriveTo(dropOff->transform().position());
  EXPECT_FALSE(cycle->orderAccepted);
  EXPECT_FALSE(cycle->HasTarget());
  EXPECT_EQ(Money(), before + 5'000'000);
  EXPECT_EQ(hud->moneyText->text, FormatInt64(Money(), "N0"));
  EXPECT_EQ(cycle->BonusCount, 1);
  EXPECT_EQ(hud->BonusText->text, "1");
  EXPECT_TRUE(hud->DeliveryDostavlen->activeSelf());
  EXPECT_FALSE(hud->ActivateOrder->activeSelf());
  EXPECT_TRUE(hud->InfoPanel->activeSelf());
  EXPECT_EQ(hud->cashSound->playCount(), 1);
  EXPECT_TRUE(harness.HasLog("Доставка завершена!"));
  // Recomputes the duration from the simulated clock, rounding halves to even: 12.4 and 12.5 give
  // 12, 13.5 gives 14. The lower limit of 12 makes sure the 12.4 s spent waiting are counted.
  const auto seconds = static_cast<int>(RoundHalfToEven(Time::time() - startedAt));
  EXPECT_GE(seconds, 12);
  EXPECT_TRUE(harness.HasLog(std::string(kCompleted) + "\"" + std::to_string(seconds) + "\"}"));

  // The pay is in the stored record, not only on screen.
  manager->myData.reset();
  manager->LoadData();
  EXPECT_EQ(Money(), before + 5'000'000);

  // The next offer follows after a wait in [minWaitTime, maxWaitTime].
  StepSeconds(4.8);
  EXPECT_FALSE(cycle->offerShowing());
  // 4.8 s and 25.5 s make 30.3 s, so the wait, left at its preset bounds here, must end between
  // those marks.
  StepSeconds(25.5);
  EXPECT_TRUE(cycle->offerShowing());
}

TEST_F(CourierTest, DeclineRefusesAnOfferCancelGivesUpAnOrderAndNeitherActsWhileWaiting) {
  cycle->minWaitTime = cycle->maxWaitTime = 3;
  harness.Step();
  parts.decline->Click();  // before the set-up wait: not bound yet
  StepSeconds(2.2);
  parts.cancel->Click();  // bound now, but nothing is showing: no second wait
  EXPECT_FALSE(harness.HasLog("Заказ отклонен. Ищем следующий..."));
  StepSeconds(3);
  ASSERT_TRUE(cycle->offerShowing());
  EXPECT_EQ(harness.CountLog(kOffered), 1);

  parts.decline->Click();
  EXPECT_FALSE(cycle->offerShowing());
  EXPECT_FALSE(hud->orderPanel->activeSelf());
  EXPECT_TRUE(hud->InfoPanel->activeSelf());
  EXPECT_TRUE(hud->DeliveryOtmena->activeSelf());
  EXPECT_TRUE(harness.HasLog("Заказ отклонен. Ищем следующий..."));
  EXPECT_FALSE(harness.HasLog("<color=blue>[Analytics]</color> order_cancelled - {}"));
  parts.decline->Click();  // a second press while waiting changes nothing
  StepSeconds(3.2);
  ASSERT_TRUE(cycle->offerShowing());
  // The offer stays up for longer than a wait. Had the second press started its own 3 s wait, a
  // third offer message would be logged by now.
  StepSeconds(4);
  EXPECT_EQ(harness.CountLog(kOffered), 2) << "one wait, one offer";

  parts.accept->Click();
  ASSERT_TRUE(cycle->orderAccepted);
  DriveTo(pickUp->transform().position());
  ASSERT_TRUE(cycle->hasPackage);
  parts.cancel->Click();
  EXPECT_FALSE(cycle->orderAccepted);
  EXPECT_TRUE(cycle->hasPackage) << "kept until the next accept";
  EXPECT_FALSE(cycle->HasTarget());
  EXPECT_EQ(cycle->lineRenderer->positionCount(), 0);
  EXPECT_FALSE(hud->ActivateOrder->activeSelf());
  EXPECT_FALSE(hud->adButtonObject->activeSelf());
  EXPECT_TRUE(harness.HasLog("<color=blue>[Analytics]</color> order_cancelled - {}"));
  StepSeconds(3.2);
  // Accepting has to reset hasPackage. A flag left over from the cancelled order would make the
  // new one look as if its parcel were already collected.
  parts.accept->Click();
  EXPECT_FALSE(cycle->hasPackage);
  EXPECT_EQ(cycle->currentTarget, pickUp->transform().position());
}

// The HUD binds its buttons about two seconds after starting, so 1.9 s is too early and 0.2 s more
// is enough. A count of exactly one rules out double binding, which would run one press twice.
TEST_F(CourierTest, TheButtonsDoNothingUntilTheHudHasFoundItsCycle) {
  harness.Step();
  StepSeconds(1.9);
  EXPECT_EQ(parts.accept->onClick.listenerCount(), 0u);
  StepSeconds(0.2);
  EXPECT_EQ(hud->courrierOurs, cycle);
  EXPECT_EQ(parts.accept->onClick.listenerCount(), 1u);
  EXPECT_EQ(parts.cancel->onClick.listenerCount(), 1u);
  hud->gameObject().SetActive(false);
  EXPECT_EQ(parts.accept->onClick.listenerCount(), 0u) << "unbound when the HUD is disabled";
  EXPECT_EQ(parts.decline->onClick.listenerCount(), 0u);
  EXPECT_EQ(parts.cancel->onClick.listenerCount(), 0u);
}

TEST_F(CourierTest, TheWatchedAdDoublesThePayOnceAndOnlyBeforeItIsCredited) {
  cycle->CourrierMoneyLow = 5'000'000;
  cycle->CourrierMoney = 5'000'001;
  UntilFirstOffer();
  hud->OnAdRewarded();  // no order taken yet: no ad is on offer
  EXPECT_EQ(cycle->CurrentMoneyGive, 5'000'000);

  const std::int64_t before = Money();
  parts.accept->Click();
  hud->OnAdRewarded();
  EXPECT_EQ(cycle->CurrentMoneyGive, 10'000'000);
  EXPECT_EQ(hud->GivingMoney->text, "10,000,000");
  EXPECT_FALSE(hud->adButtonObject->activeSelf());
  EXPECT_EQ(hud->cashSound->playCount(), 1);
  hud->OnAdRewarded();
  EXPECT_EQ(cycle->CurrentMoneyGive, 10'000'000) << "one reward per order";

  DriveTo(pickUp->transform().position());
  DriveTo(dropOff->transform().position());
  EXPECT_EQ(Money(), before + 10'000'000);
  hud->OnAdRewarded();
  EXPECT_EQ(Money(), before + 10'000'000);

  // Doubling a huge pay stops at the top of its range.
  cycle->CurrentMoneyGive = 2'000'000'000;
  hud->RewardPlayer();
  EXPECT_EQ(cycle->CurrentMoneyGive, std::numeric_limits<std::int32_t>::max());
}

// Tests both sides of the limit: with 1000 in the record, a cost of 1001 is refused and takes
// nothing, while 1000 is allowed and leaves 0.
TEST_F(CourierTest, ACourierCostIsChargedOnlyWhenTheMoneyCoversIt) {
  harness.Step();
  manager->myData->moneyFinance = 1000;
  EXPECT_FALSE(hud->RasxodKurrier(1001));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "Недостаточно средств!"));
  EXPECT_EQ(Money(), 1000);
  EXPECT_TRUE(hud->RasxodKurrier(1000));
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(hud->moneyText->text, "0");
}

TEST_F(CourierTest, TheTextsAreRefreshedEverySecond) {
  harness.Step();
  // Steps past the HUD's two-second set-up. The fields are then written directly, so new texts can
  // come only from the periodic refresh, and 1.1 s spans one period.
  StepSeconds(2.2);
  manager->myData->moneyFinance = 1234567;
  cycle->CurrentMoneyGive = 42;
  StepSeconds(1.1);
  EXPECT_EQ(hud->moneyText->text, "1,234,567");
  EXPECT_EQ(hud->GivingMoney->text, "42");
  EXPECT_EQ(hud->GivingMoney1->text, "42");
}

// The route follows the navigation mesh of a road, and a failed query keeps the old line.
TEST_F(CourierTest, TheRouteLineFollowsTheNavigationMeshAndSurvivesAFailedQuery) {
  GameObject* road = GameObject::Create("Road");
  // Scaled from a unit box, the road has its top at y = 0 (-0.15 plus half of 0.3) and spans x -10
  // to 210 and z -60 to 160.
  road->transform().setPosition({100, -0.15f, 50});
  road->transform().setLocalScale({220, 0.3f, 220});
  road->AddComponent<NavMeshWalkable>();
  ASSERT_TRUE(NavMeshSystem::Get().Rebuild());
  UntilFirstOffer();
  parts.accept->Click();
  harness.Step(0.1);  // the timer starts at 0: the first frame redraws, then every 0.22 s
  LineRenderer& line = *cycle->lineRenderer;
  ASSERT_GE(line.positionCount(), 2);
  EXPECT_FLOAT_EQ(line.startWidth, 0.18f);
  EXPECT_EQ(line.startColor, (Color{0, 1, 1, 1}));
  EXPECT_NEAR(line.GetPosition(line.positionCount() - 1).x, 100, 0.5f);
  EXPECT_NEAR(line.GetPosition(0).y, 0.15f, 0.3f) << "raised above the road";
  const std::vector<Vector3> drawn = line.positions();

  car->transform().setPosition({30, 0, 0});
  harness.Step(0.1);
  EXPECT_EQ(line.positions(), drawn) << "redrawn only every 0.22 s";
  // 0.1 s and 0.15 s make 0.25 s since the last redraw, past the 0.22 s period, so the moved car
  // now shows.
  harness.Step(0.15);
  EXPECT_NE(line.positions(), drawn);
  const std::vector<Vector3> redrawn = line.positions();

  car->transform().setPosition({30, 500, 0});  // far off the mesh: the query fails
  // Half a second is long enough for at least one new query, so an unchanged line means the
  // failure was survived, not that nothing was tried.
  harness.StepFrames(5, 0.1);
  EXPECT_EQ(line.positions(), redrawn);
}

TEST(CourierWithoutHud, TheCycleRunsWithoutItsHud) {
  EngineHarness harness;
  GameObject::Create("Manager")->AddComponent<Manager>();
  auto* cycle = GameObject::Create("Car")->AddComponent<CourierWander>();
  // No frame has run yet, so the warning must be logged while the component is being added.
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "There's no Money adder"));
  harness.StepSeconds(5.2, 0.1);
  EXPECT_TRUE(cycle->offerShowing());
  cycle->AcceptOrder();
  EXPECT_TRUE(cycle->orderAccepted);
  cycle->DeclineOrder();
  EXPECT_FALSE(cycle->orderAccepted);
}

TEST(CourierWithoutHud, AHudWithoutACycleSaysSoOnceWhenItsButtonsArePressed) {
  EngineHarness harness;
  SetNumberLocale("en_US");
  GameObject::Create("Manager")->AddComponent<Manager>();
  test::CourierHudParts parts = test::BuildCourierHud();
  parts.hud->GivingMoney->text = "scene text";
  harness.StepSeconds(2.2, 0.1);
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "CourierWander не найден!"));
  parts.accept->Click();
  parts.decline->Click();
  parts.cancel->Click();
  EXPECT_EQ(harness.CountLog("CourierWander не найден: кнопки заказа не действуют"), 1);
  // Without a cycle there is no pay to show, so the label must keep the text the scene gave it.
  parts.hud->UpdateMoney();
  EXPECT_EQ(parts.hud->GivingMoney->text, "scene text");
  EXPECT_EQ(parts.hud->GivingMoney1->text, "scene text");
}

}  // namespace
}  // namespace cc
