// Near misses, crashes, dirt and coins: what each road component does when a tagged body
// enters its trigger volume, and that other tags leave it alone.
#include <gtest/gtest.h>

#include <string>

#include "courier/coin_test.h"
#include "courier/courier_sounds.h"
#include "courier/crash_detect.h"
#include "courier/crash_notice.h"
#include "courier/dirt_collision.h"
#include "courier/score_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/base/text.h"
#include "platform/physics/physics.h"
#include "platform/render/decal.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/car_controller.h"
#include "progress/money_script.h"

namespace cc {
namespace {

// Most tests here call OnTriggerEnter directly with a freshly made tagged collider, so no physics
// step comes between setting a speed or score and the contact; the last test sends real contacts
// through the physics instead. A near miss turns the car's speed into points in ScoreManager. A
// crash makes CrashDetect compare those points with the stored best, reset them and, if a notice
// is attached, pass them on to it. The displayed score trails the real one, so the tests check
// both.
Collider& Body(const char* tag) {
  GameObject* object = GameObject::Create(std::string(tag) + "Body");
  object->setTag(tag);
  return *object->AddComponent<BoxCollider>();
}

class RoadHazardsTest : public ::testing::Test {
 protected:
  // References are wired by hand and no frame runs here, so a test can still set up texts or
  // stored values before the components start.
  RoadHazardsTest() {
    SetNumberLocale("en_US");
    GameObject* carObject = GameObject::Create("Player");
    body = carObject->AddComponent<Rigidbody>();
    car = carObject->AddComponent<CarController>();
    GameObject* nearMiss = GameObject::Create("NearMiss");
    score = nearMiss->AddComponent<ScoreManager>();
    score->_player = car;
    score->scoreText = GameObject::Create("Score")->AddComponent<Text>();
    crash = GameObject::Create("Crash")->AddComponent<CrashDetect>();
    crash->scoreManager = score;
    crash->MaxText = GameObject::Create("Max")->AddComponent<Text>();
    crash->MaxText2 = GameObject::Create("Max2")->AddComponent<Text>();
  }
  // Velocity is in metres per second: 36 km/h becomes 10.
  void Speed(float kmh) { body->setVelocity({0, 0, kmh / 3.6f}); }
  // Runs the count-up to its end.
  void CountUp() { harness.StepFrames(2000, 0.01); }

  EngineHarness harness;
  Rigidbody* body = nullptr;
  CarController* car = nullptr;
  ScoreManager* score = nullptr;
  CrashDetect* crash = nullptr;
};

TEST_F(RoadHazardsTest, ANearMissScoresTenPointsPerWholeKmhAndCountsUpOnePointAStep) {
  harness.Step();
  EXPECT_EQ(score->scoreText->text, "0");
  Speed(59.9f);
  score->OnTriggerEnter(Body("Traffic"));
  // The fraction of the speed is dropped before multiplying: 59.9 gives 59 * 10 = 590, not 599 or
  // 600.
  EXPECT_FLOAT_EQ(score->ScoreAC, 590);
  EXPECT_EQ(score->scoreText->text, "1") << "the count starts at once";
  harness.Step(0.006);
  EXPECT_EQ(score->scoreText->text, "2");
  harness.StepFrames(10, 0.006);
  EXPECT_EQ(score->scoreText->text, "12") << "one point per step, however long the frame";

  // A second near miss runs from the first total, not from what is on screen.
  Speed(100);
  score->OnTriggerEnter(Body("Traffic"));
  // 590 + 100 * 10. The text goes on from 590 and takes its first point at once, hence 591,
  // although the screen had only reached 12.
  EXPECT_FLOAT_EQ(score->ScoreAC, 1590);
  EXPECT_EQ(score->scoreText->text, "591");
  // 999 points are left to count at one per step, well within the 2000 frames.
  CountUp();
  EXPECT_EQ(score->scoreText->text, "1,590");

  // The car still does 100 km/h, so a wrongly accepted tag would add 1000 points.
  for (const char* tag : {"Obstacle", "PlayerN", "Untagged"}) score->OnTriggerEnter(Body(tag));
  EXPECT_FLOAT_EQ(score->ScoreAC, 1590);
}

TEST_F(RoadHazardsTest, ACrashKeepsOnlyAStrictlyHigherScoreAsTheBestAndResetsTheScore) {
  // The cases are a tie, a new best, a lower score, and nothing stored or scored.
  const struct {
    int best;
    int reached;
    int kept;
  } cases[] = {{1000, 1000, 1000}, {1000, 1500, 1500}, {1000, 400, 1000}, {0, 0, 0}};
  for (const auto& c : cases) {
    // Written through the constant but read back below by its literal name, so a changed key,
    // which would lose players' saved bests, fails the test.
    PlayerPrefs::SetInt(CrashDetect::_keyScore, c.best);
    // No frame runs in this test, so the stored best has to be loaded by hand for each case.
    crash->LoadScore();
    EXPECT_EQ(crash->MaxScore, c.best);
    // In the tie case 1000.7 must count as 1000 and leave the best alone.
    score->ScoreAC = static_cast<float>(c.reached) + 0.7f;  // the whole part counts
    score->AddScore(0);
    crash->OnTriggerEnter(Body("Traffic"));
    EXPECT_EQ(crash->MaxScore, c.kept) << c.best << " vs " << c.reached;
    EXPECT_EQ(PlayerPrefs::GetInt("scoreMaximum"), c.kept);
    EXPECT_FLOAT_EQ(score->ScoreAC, 0);
    EXPECT_EQ(score->scoreText->text, "0");
    // A count-up left running would write over the "0" in a later frame.
    EXPECT_FALSE(score->scoreRoutine) << "the count-up is stopped";
    EXPECT_EQ(crash->MaxText->text, FormatInt64(c.kept, "N0"));
  }

  // Higher than every best above, so a wrongly accepted tag would show as a reset to 0.
  score->ScoreAC = 9999;
  for (const char* tag : {"Obstacle", "PlayerN", "Untagged"}) crash->OnTriggerEnter(Body(tag));
  EXPECT_FLOAT_EQ(score->ScoreAC, 9999);
}

TEST_F(RoadHazardsTest, ACrashThatEndsARunSaysSoWithItsPointsAndASoundAndTheNoticeGoesAgain) {
  // The component sits on its own holder, not on the panel, so hiding the panel does not switch
  // off the component that has to show it again.
  auto* notice = GameObject::Create("CrashNoticeHolder")->AddComponent<CrashNotice>();
  GameObject* panel = GameObject::Create("CrashNotice");
  notice->notice = panel;
  notice->noticeText = panel->AddComponent<Text>();
  notice->crashSound = GameObject::Create("CrashSound")->AddComponent<AudioSource>();
  notice->crashSound->clip = CrashClip();
  panel->SetActive(false);
  crash->crashNotice = notice;
  harness.Step();

  crash->OnTriggerEnter(Body("Traffic"));  // no run of points: nothing to say
  EXPECT_FALSE(panel->activeSelf());
  score->ScoreAC = 1234;
  crash->OnTriggerEnter(Body("Traffic"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(notice->noticeText->text,
            Localization::FormatArguments(Localization::GetString("Map", "map.crashRunEnded"), {"1,234"}));
  // The comparison above would also hold if the pattern had no place for the points, as both sides
  // would lack them; this makes sure that the number is there.
  EXPECT_NE(notice->noticeText->text.find("1,234"), std::string::npos);
  EXPECT_TRUE(notice->crashSound->isPlaying());
  // Two seconds in, the notice must still show; after four it must be gone.
  harness.StepFrames(20, 0.1);
  EXPECT_TRUE(panel->activeSelf()) << "long enough to read";
  harness.StepFrames(20, 0.1);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(RoadHazardsTest, TheBestScoreIsLoadedAtStartAndWithoutOneTheTextsKeepTheirSceneContent) {
  // Set before the first frame, because the best score is loaded in it. With nothing stored, the
  // dash must survive rather than turn into a 0.
  crash->MaxText->text = "—";
  crash->MaxText2->text = "—";
  harness.Step();
  EXPECT_EQ(crash->MaxText->text, "—");
  EXPECT_EQ(crash->MaxText2->text, "—");

  PlayerPrefs::SetInt("scoreMaximum", 12345);
  crash->LoadScore();
  EXPECT_EQ(crash->MaxScore, 12345);
  EXPECT_EQ(crash->MaxText->text, "12,345");
  EXPECT_EQ(crash->MaxText2->text, "12,345");

  // Higher than the loaded 12345, so the crash stores a new best and rewrites the first text only.
  score->ScoreAC = 20000;
  crash->OnTriggerEnter(Body("Traffic"));
  EXPECT_EQ(crash->MaxText->text, "20,000");
  EXPECT_EQ(crash->MaxText2->text, "12,345") << "the second display changes only on loading";
}

TEST(RoadHazards, AnObstacleLeavesDirtUntilItIsCleanedAndOnlyThePlayerTakesACoin) {
  EngineHarness harness;
  GameObject* dirtObject = GameObject::Create("DirtVolume");
  auto* dirt = dirtObject->AddComponent<DirtCollision>();
  auto* mark = GameObject::Create("Dirt")->AddComponent<Decal>();
  mark->setEnabled(false);
  dirt->selfObject = mark;
  for (const char* tag : {"Traffic", "PlayerN", "Untagged"}) dirt->OnTriggerEnter(Body(tag));
  EXPECT_FALSE(mark->enabled());
  dirt->OnTriggerEnter(Body("Obstacle"));
  EXPECT_TRUE(mark->enabled());
  dirt->ClearSelf();
  EXPECT_FALSE(mark->enabled());

  auto* counter = GameObject::Create("Coins")->AddComponent<MoneyScript>();
  counter->moneytxt = GameObject::Create("CoinsText")->AddComponent<Text>();
  GameObject* coinObject = GameObject::Create("Coin");
  auto* coin = coinObject->AddComponent<CoinTest>();
  coin->moneyScript = counter;
  harness.Step();
  // The stored 77 and the counter's own 5 differ on purpose: the text must later read 5, which
  // shows that it comes from the counter and not from the store.
  PlayerPrefs::SetInt("Money", 77);
  counter->money = 5;
  // A Ref turns false once its object is destroyed, where a plain pointer would be left dangling.
  const Ref<GameObject> coinRef(coinObject);
  for (const char* tag : {"Traffic", "Obstacle", "Untagged"}) coin->OnTriggerEnter(Body(tag));
  // A frame passes before the check, so a destruction put off to the frame's end would show too.
  // The text still reads "0" because none of these tags refreshed it.
  harness.Step();
  ASSERT_TRUE(coinRef);
  EXPECT_EQ(counter->moneytxt->text, "0");
  coin->OnTriggerEnter(Body("PlayerN"));
  harness.Step();
  EXPECT_FALSE(coinRef) << "the coin is gone";
  EXPECT_EQ(counter->moneytxt->text, "5") << "the counter's text is refreshed";
  EXPECT_EQ(counter->money, 5) << "and its count is what it was";
}

// The player's car touching trigger volumes through the physics, as on the map.
TEST(RoadHazards, ThePhysicsDeliversTheContactsToTheVolumesComponents) {
  EngineHarness harness;
  GameObject* carObject = GameObject::Create("Player");
  auto* body = carObject->AddComponent<Rigidbody>();
  // There is no floor, so gravity would pull the car away from the heights the volumes are placed
  // at.
  body->setUseGravity(false);
  GameObject* shell = GameObject::Create("Body");
  // The tag is on the child that carries the collider, not on the car's root.
  shell->setTag("PlayerN");
  shell->transform().SetParent(&carObject->transform(), false);
  shell->AddComponent<BoxCollider>()->setSize({1.8f, 1, 4});
  GameObject* dirtVolume = GameObject::Create("DirtVolume");
  dirtVolume->transform().SetParent(&carObject->transform(), false);
  auto* volume = dirtVolume->AddComponent<BoxCollider>();
  volume->setIsTrigger(true);
  // Reaches 0.2 m past the shell on every side, so an obstacle gets into the volume before the
  // shell is pressed into it.
  volume->setSize({2.2f, 1.4f, 4.4f});
  auto* dirt = dirtVolume->AddComponent<DirtCollision>();
  dirt->selfObject = dirtVolume->AddComponent<Decal>();
  dirt->ClearSelf();

  GameObject* obstacle = GameObject::Create("Obstacle");
  obstacle->setTag("Obstacle");
  obstacle->transform().setPosition({0, 0, 10});
  obstacle->AddComponent<BoxCollider>();
  GameObject* coin = GameObject::Create("Coin");
  coin->transform().setPosition({0, 0, -10});
  coin->AddComponent<SphereCollider>()->setIsTrigger(true);
  coin->AddComponent<CoinTest>();
  const Ref<GameObject> coinRef(coin);

  // The volume overlaps the car's own shell all this time, and that must not count as dirt.
  harness.StepFrames(3, 0.02);
  EXPECT_FALSE(dirt->dirty());
  // The volume's front comes to 7.5 + 2.2 = 9.7, past the near face at 9.5 of an obstacle 1 m
  // deep, while the shell ends at 9.5.
  body->Teleport({0, 0, 7.5f}, Quaternion::Identity());
  harness.StepFrames(3, 0.02);
  EXPECT_TRUE(dirt->dirty());
  // The shell now spans -11 to -7 and covers the coin at -10. This coin has no counter attached
  // and must still be taken.
  body->Teleport({0, 0, -9}, Quaternion::Identity());
  harness.StepFrames(3, 0.02);
  EXPECT_FALSE(coinRef);
}

}  // namespace
}  // namespace cc
