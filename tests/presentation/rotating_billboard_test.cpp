// Turning billboards: the five start orders, the third-of-a-circle turn, the advertisements on
// the slats' material slots, and the cycler that moves to the next order after every turn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/testing/engine_harness.h"
#include "platform/ui/ui_text.h"
#include "presentation/animation_cycler.h"
#include "presentation/rotating_billboard_script.h"

namespace cc {
namespace {

constexpr double kPause = 0.25;

struct Board {
  EngineHarness h;
  GameObject* object = GameObject::Create("Billboard");
  RotatingBillboardScript* script = object->AddComponent<RotatingBillboardScript>();

  explicit Board(int slats, OperationDirection order = OperationDirection::AllAtOnce) {
    script->OperationDirection = order;
    script->WaitBeforeTurnTime = kPause;  // a frame may not be longer than a third of a second
    for (int i = 0; i < slats; ++i) {
      GameObject* slat = GameObject::Create("Slat" + std::to_string(i));
      slat->transform().SetParent(&object->transform(), false);
      auto* renderer = slat->AddComponent<MeshRenderer>();
      renderer->setSharedMaterials({std::make_shared<Material>("Face"), std::make_shared<Material>("Face"),
                                    std::make_shared<Material>("Face")});
      script->AdvertisementParts.emplace_back(slat);
    }
  }
  // Which slats turn, as a string of 0 and 1.
  std::string Turning() const {
    std::string out;
    for (bool t : script->turn) out += t ? '1' : '0';
    return out;
  }
  float Angle(int slat) const { return script->AdvertisementParts[slat]->transform().localEulerAngles().y; }
};

// Steps past the pause, then records the turning slats after each start step of 0.1 s.
std::vector<std::string> StartSequence(int slats, OperationDirection order) {
  Board b(slats, order);
  b.script->Turnspeed = 1;  // slow, so no slat finishes while the order starts them
  b.h.Step(0.05);
  b.h.Step(kPause);  // the pause ends: the first step starts
  std::vector<std::string> steps{b.Turning()};
  for (int i = 0; i < 3; ++i) {
    b.h.Step(0.1);
    steps.push_back(b.Turning());
  }
  return steps;
}

TEST(RotatingBillboard, EachOrderStartsItsSlatsInTurn) {
  using S = std::vector<std::string>;
  EXPECT_EQ(StartSequence(5, OperationDirection::AllAtOnce), (S{"11111", "11111", "11111", "11111"}));
  EXPECT_EQ(StartSequence(5, OperationDirection::LeftToRight), (S{"10000", "11000", "11100", "11110"}));
  EXPECT_EQ(StartSequence(5, OperationDirection::RightToLeft), (S{"00001", "00011", "00111", "01111"}));
  EXPECT_EQ(StartSequence(5, OperationDirection::InsideOut), (S{"00100", "01110", "11111", "11111"}));
  EXPECT_EQ(StartSequence(5, OperationDirection::OutsideIn), (S{"10001", "11011", "11111", "11111"}));
  EXPECT_EQ(StartSequence(4, OperationDirection::InsideOut), (S{"0110", "1111", "1111", "1111"}));
}

TEST(RotatingBillboard, SlatsComeToRestOnThirdsOfACircleWhateverTheFrameTimes) {
  Board b(3);
  b.h.Step(0.05);
  b.h.Step(kPause);
  ASSERT_EQ(b.Turning(), "111");
  b.h.StepFrames(17, 0.1);  // 119 degrees
  EXPECT_EQ(b.Turning(), "111");
  b.h.Step(0.02);  // 120.4: just past, set back to exactly 120
  EXPECT_EQ(b.Turning(), "000");
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.Angle(i), 120, 1e-3);

  // The next turns land on 240 and 0 again, with uneven frames.
  for (int turn = 0; turn < 2; ++turn) {
    b.h.Step(kPause);
    for (int i = 0; i < 9; ++i) b.h.Step(i % 2 == 0 ? 0.33 : 0.07);
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::fmod(b.Angle(i) + 1, 360.0f) - 1, 0, 1e-3);
}

TEST(RotatingBillboard, AdvertisementsGoOnTheirMaterialSlotsOnlyWhenTheyChange) {
  Board b(2);
  b.script->Advertisement1 = "ad_tea";
  b.script->Advertisement2 = "ad_melon";
  b.script->Advertisement3 = "ad_plov";
  GameObject* bare = GameObject::Create("BareSlat");  // no renderer: skipped
  b.script->AdvertisementParts.emplace_back(bare);
  b.h.Step(0.05);
  auto* renderer = b.script->AdvertisementParts[0]->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->materials()[0]->mainTexture(), "ad_melon");
  EXPECT_EQ(renderer->materials()[1]->mainTexture(), "ad_tea");
  EXPECT_EQ(renderer->materials()[2]->mainTexture(), "ad_plov");

  renderer->materials()[1]->setMainTexture("painted over");
  b.script->Advertisement1 = "ad_tea";  // the same again: left alone
  b.h.Step(0.05);
  EXPECT_EQ(renderer->materials()[1]->mainTexture(), "painted over");
  b.script->Advertisement1 = "ad_bread";
  b.h.Step(0.05);
  EXPECT_EQ(renderer->materials()[1]->mainTexture(), "ad_bread");
  EXPECT_EQ(b.script->advertisement1, "ad_bread");
}

TEST(RotatingBillboard, ABoardWithoutSlatsNeverTurns) {
  EngineHarness h;
  GameObject* object = GameObject::Create("Billboard");
  auto* script = object->AddComponent<RotatingBillboardScript>();
  auto* cycler = object->AddComponent<AnimationCycler>();
  script->Advertisement1 = "ad_tea";
  h.StepFrames(10, 1.0);
  EXPECT_TRUE(script->turn.empty());
  EXPECT_EQ(script->OperationDirection, OperationDirection::AllAtOnce) << "no turn ended, so no order change";
  EXPECT_TRUE(cycler->rotatingBillboardScript);
}

TEST(RotatingBillboard, ASlowSequentialStartEndsTheTurnOnlyAfterTheLastSlat) {
  Board b(3, OperationDirection::LeftToRight);
  b.script->Turnspeed = 1200;        // a slat turns in 0.1 s
  b.script->WaitTimeBetweenParts = 1;  // far longer than a slat's turn
  auto* cycler = b.object->AddComponent<AnimationCycler>();
  b.h.Step(0.05);
  b.h.Step(kPause);
  EXPECT_EQ(b.Turning(), "100");
  b.h.Step(0.2);
  EXPECT_EQ(b.Turning(), "000");
  EXPECT_EQ(b.script->OperationDirection, OperationDirection::LeftToRight) << "slats are still to start";
  b.h.StepFrames(8, 0.1);  // one second after the first start
  EXPECT_EQ(b.Turning(), "010");
  b.h.StepFrames(10, 0.1);
  EXPECT_EQ(b.Turning(), "001");
  b.h.StepFrames(3, 0.1);  // the last slat is done, the last wait goes on
  EXPECT_EQ(b.Turning(), "000");
  EXPECT_TRUE(b.script->startingParts());
  EXPECT_EQ(b.script->OperationDirection, OperationDirection::LeftToRight);
  b.h.StepFrames(7, 0.1);  // the last wait ends: the turn is over
  EXPECT_FALSE(b.script->startingParts());
  EXPECT_EQ(b.script->OperationDirection, OperationDirection::RightToLeft);
  (void)cycler;
}

TEST(AnimationCycler, MovesThroughTheFiveOrdersAfterEachTurnAndShowsTheirNames) {
  Board b(4);
  auto* label = GameObject::Create("OrderLabel")->AddComponent<Text>();
  auto* cycler = b.object->AddComponent<AnimationCycler>();
  cycler->OperationDirectionLabel = label;
  b.script->Turnspeed = 600;  // 0.2 s per slat
  b.script->WaitTimeBetweenParts = 0.05f;
  b.h.Step(0.05);
  EXPECT_EQ(label->text, "All at once");
  // Every turn is followed by the next order's name, each shown for a whole cycle.
  std::vector<std::string> shown{label->text};
  for (int frame = 0; frame < 200 && shown.size() < 6; ++frame) {
    b.h.Step(0.05);
    if (label->text != shown.back()) shown.push_back(label->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"All at once", "Left to right", "Right to left", "Inside out", "Outside in",
                                             "All at once"}));
  EXPECT_EQ(AnimationCycler::GetDescription(static_cast<OperationDirection>(7)), "Unknown");
}

}  // namespace
}  // namespace cc
