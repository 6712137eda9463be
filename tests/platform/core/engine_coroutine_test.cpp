/*
 * Checks when coroutines owned by a component start, wait, resume and end. Sequencer's routines
 * append a line to a shared list at each point they reach, and the tests compare that list after
 * stepping the harness by frames or seconds. StartCoroutine runs a routine up to its first wait,
 * and later steps resume it once the wait is over. The order of the lines is thus the order of
 * execution, both within a routine and between routines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

using ::testing::ElementsAre;

// All routines of one component write to the same steps, so a test sees how they interleave.
struct Sequencer : Component {
  std::vector<std::string> steps;

  Routine GameTimeWait(double seconds) {
    // Written before the wait, so that a test can tell a routine that has started from one that
    // has finished.
    steps.push_back("begin");
    co_await WaitForSeconds(seconds);
    steps.push_back("after game wait");
  }
  Routine RealTimeWait(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    steps.push_back("after real wait");
  }
  // The label is taken by value, so the coroutine frame holds its own copy. A reference to the
  // caller's temporary would dangle after the first wait.
  Routine Frames(std::string label, int count) {
    for (int i = 0; i < count; ++i) {
      co_await NextFrame();
      steps.push_back(label + std::to_string(i));
    }
  }
  Routine Inner() {
    steps.push_back("inner begin");
    co_await NextFrame();
    steps.push_back("inner end");
  }
  Routine Outer() {
    // Awaiting a Routine runs it as part of this one: the line below is reached only when Inner
    // has ended.
    co_await Inner();
    steps.push_back("outer end");
  }
  // Writes to a log that outlives the component, and notes when its frame is released.
  Routine Logged(std::shared_ptr<std::vector<std::string>> log, int count) {
    // A local of the coroutine frame, so its destructor runs whether the body reaches its end or
    // the suspended frame is destroyed. It holds the log itself, which is therefore still there to
    // write to.
    struct Release {
      std::shared_ptr<std::vector<std::string>> log;
      ~Release() { log->push_back("frame released"); }
    } release{log};
    for (int i = 0; i < count; ++i) {
      co_await NextFrame();
      log->push_back("a" + std::to_string(i));
    }
  }
};

// Members are initialised in the order declared, so the engine is running before the object is
// created, and is shut down after the pointer's last use.
struct Fixture {
  EngineHarness harness;
  Sequencer* sequencer = GameObject::Create("S")->AddComponent<Sequencer>();
};

TEST(EngineCoroutines, RunsAtOnceUpToTheFirstWaitAndResumesInTheNextFrame) {
  Fixture f;
  f.sequencer->StartCoroutine(f.sequencer->Frames("f", 2));
  // Frames waits before it writes, so running up to the first wait leaves no trace yet.
  EXPECT_TRUE(f.sequencer->steps.empty());
  f.harness.Step();
  EXPECT_THAT(f.sequencer->steps, ElementsAre("f0"));
  f.harness.Step();
  EXPECT_THAT(f.sequencer->steps, ElementsAre("f0", "f1"));
}

TEST(EngineCoroutines, GameTimeWaitStandsStillWhileTheTimeScaleIsZero) {
  Fixture f;
  f.sequencer->StartCoroutine(f.sequencer->GameTimeWait(1.0));
  f.harness.SetTimeScale(0);
  // Five paused seconds count for nothing towards the 1.0 s wait. Afterwards 0.9 s is still too
  // short, and 0.2 s more makes 1.1 s.
  f.harness.StepSeconds(5);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin"));
  f.harness.SetTimeScale(1);
  f.harness.StepSeconds(0.9);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin"));
  f.harness.StepSeconds(0.2);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin", "after game wait"));
}

TEST(EngineCoroutines, RealTimeWaitRunsOnWhileTheGameIsPaused) {
  Fixture f;
  f.harness.SetTimeScale(0);
  f.sequencer->StartCoroutine(f.sequencer->RealTimeWait(1.0));
  f.harness.StepSeconds(1.05);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("after real wait"));
}

TEST(EngineCoroutines, NestedRoutineFinishesBeforeItsCallerGoesOn) {
  Fixture f;
  f.sequencer->StartCoroutine(f.sequencer->Outer());
  EXPECT_THAT(f.sequencer->steps, ElementsAre("inner begin"));
  f.harness.Step();
  // One step is enough for both: the outer routine goes on in the same frame in which the inner
  // one ends.
  EXPECT_THAT(f.sequencer->steps, ElementsAre("inner begin", "inner end", "outer end"));
}

TEST(EngineCoroutines, ResumeOrderFollowsStartOrder) {
  Fixture f;
  f.sequencer->StartCoroutine(f.sequencer->Frames("a", 2));
  f.sequencer->StartCoroutine(f.sequencer->Frames("b", 2));
  f.harness.StepFrames(2);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("a0", "b0", "a1", "b1"));
}

// Frames in which no routine is due skip the walk over them: a wait begun meanwhile still ends
// on time, and so does one whose clock is set forward.
TEST(EngineCoroutines, WaitsBegunWhileAnotherWaitsLongEndOnTime) {
  Fixture f;
  const CoroutineHandle longWait = f.sequencer->StartCoroutine(f.sequencer->GameTimeWait(100));
  f.harness.StepFrames(5);
  // Counted from here, the real wait is due at 0.5 s. The game wait begins at 0.4 s and is due at
  // 0.7 s. The checks at 0.4, 0.6 and 0.8 s find none, one and both of them ended.
  f.sequencer->StartCoroutine(f.sequencer->RealTimeWait(0.5));
  f.harness.StepSeconds(0.4);
  f.sequencer->StartCoroutine(f.sequencer->GameTimeWait(0.3));
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin", "begin"));
  f.harness.StepSeconds(0.2);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin", "begin", "after real wait"));
  f.harness.StepSeconds(0.2);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin", "begin", "after real wait", "after game wait"));

  // With the long wait stopped and the other two over, the second half starts with no routine
  // pending.
  f.sequencer->StopCoroutine(longWait);
  f.harness.StepFrames(3);
  f.sequencer->steps.clear();
  f.sequencer->StartCoroutine(f.sequencer->Frames("f", 1));
  f.sequencer->StartCoroutine(f.sequencer->GameTimeWait(50));
  f.harness.Step();
  // "begin" comes first although Frames was started first, because GameTimeWait writes during its
  // start and Frames only in the next frame.
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin", "f0"));
  // A jump of 60 s passes the end of the 50 s wait, which the next step must notice although the
  // clock did not get there by stepping.
  f.harness.SetGameTime(Time::timeAsDouble() + 60);
  f.harness.Step();
  EXPECT_THAT(f.sequencer->steps, ElementsAre("begin", "f0", "after game wait"));
}

TEST(EngineCoroutines, StoppingOneLeavesTheOthers) {
  Fixture f;
  auto a = f.sequencer->StartCoroutine(f.sequencer->Frames("a", 3));
  f.sequencer->StartCoroutine(f.sequencer->Frames("b", 3));
  f.harness.Step();
  f.sequencer->StopCoroutine(a);
  f.harness.StepFrames(2);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("a0", "b0", "b1", "b2"));
}

TEST(EngineCoroutines, AllEndWhenTheObjectIsDeactivated) {
  Fixture f;
  f.sequencer->StartCoroutine(f.sequencer->Frames("a", 5));
  f.sequencer->StartCoroutine(f.sequencer->Outer());
  f.harness.Step();
  f.sequencer->gameObject().SetActive(false);
  f.sequencer->gameObject().SetActive(true);
  f.harness.StepFrames(3);
  // Outer had already finished in the first step. Routine "a" had four lines to go, and showing
  // the object again does not bring it back.
  EXPECT_THAT(f.sequencer->steps, ElementsAre("inner begin", "a0", "inner end", "outer end"));
}

TEST(EngineCoroutines, AllEndWhenTheirComponentIsDestroyed) {
  Fixture g;
  auto log = std::make_shared<std::vector<std::string>>();
  g.sequencer->StartCoroutine(g.sequencer->Logged(log, 5));
  g.harness.Step();
  ASSERT_THAT(*log, ElementsAre("a0"));
  Destroy(&g.sequencer->gameObject());
  g.harness.StepFrames(3);  // the routine's frame goes with the component: no use after free
  ASSERT_FALSE(log->empty());
  EXPECT_EQ(log->back(), "frame released");
  // The three lines allowed are "a0", perhaps "a1", and "frame released".
  EXPECT_LE(log->size(), 3u) << "at most the step of the frame the destroy waited for";
  const std::size_t ended = log->size();
  g.harness.StepFrames(3);
  EXPECT_EQ(log->size(), ended) << "never resumed again";
}

TEST(EngineCoroutines, DisablingTheComponentAloneDoesNotStopThem) {
  Fixture f;
  f.sequencer->StartCoroutine(f.sequencer->Frames("a", 2));
  f.sequencer->setEnabled(false);
  f.harness.StepFrames(2);
  EXPECT_THAT(f.sequencer->steps, ElementsAre("a0", "a1"));
}

TEST(EngineCoroutines, StartOnAnInactiveObjectIsRefusedWithAnError) {
  Fixture f;
  f.sequencer->gameObject().SetActive(false);
  // The handle returned for a refused start converts to false.
  EXPECT_FALSE(f.sequencer->StartCoroutine(f.sequencer->Frames("a", 1)));
  EXPECT_TRUE(f.harness.HasLog(LogLevel::Error, "Coroutine couldn't be started because the game object 'S' is inactive!"));
}

TEST(EngineCoroutines, RoutineCanStopItselfAndStartAnother) {
  struct SelfStopper : Component {
    CoroutineHandle self;
    int after = 0;
    std::vector<std::string> steps;
    Routine Loop() {
      co_await NextFrame();
      // Stopping a routine from inside does not cut it off on the spot. It runs on to its next
      // wait, which is why Tail is still started, and is not resumed from there. The handle is
      // already set, because the first wait let StartCoroutine return before this line runs.
      StopCoroutine(self);
      StartCoroutine(Tail());
      co_await NextFrame();
      ++after;  // never reached
    }
    Routine Tail() {
      steps.push_back("tail");
      // The co_return makes this a coroutine although it never waits, so it is finished as soon as
      // it is started.
      co_return;
    }
  };
  EngineHarness harness;
  auto* stopper = GameObject::Create("S")->AddComponent<SelfStopper>();
  stopper->self = stopper->StartCoroutine(stopper->Loop());
  harness.StepFrames(3);
  EXPECT_EQ(stopper->after, 0);
  EXPECT_THAT(stopper->steps, ElementsAre("tail"));
}

}  // namespace
}  // namespace cc
