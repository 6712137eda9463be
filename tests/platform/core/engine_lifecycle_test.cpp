/*
 * Checks the order and timing of component callbacks from waking to destruction, along with named
 * messages and fixed steps. Recorders append "label.Callback" lines to a journal, which the tests
 * compare at chosen points between frames. Scenes are built by registered functions, and their
 * components wake once the builder has finished; components added to active objects outside a
 * builder wake at once. Start waits for a frame in both cases. Tests that watch timing alone count
 * calls in small local components instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "support/recording_component.h"

namespace cc {
namespace {

using test_support::AddRecorder;
using test_support::Journal;
using test_support::Recorder;
using ::testing::ElementsAre;

// Drops each line that contains the text anywhere, so "Late" removes the LateUpdate lines but
// would also remove those of a recorder labelled "Late". The test that uses this label therefore
// compares the full journal.
Journal Without(const Journal& journal, const std::string& call) {
  Journal kept;
  for (const auto& line : journal)
    if (line.find(call) == std::string::npos) kept.push_back(line);
  return kept;
}

TEST(EngineLifecycle, SceneLoadWakesEveryComponentBeforeAnyStart) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  harness.RegisterScene("Test", [&] {
    AddRecorder(GameObject::Create("A"), journal, "A");
    AddRecorder(GameObject::Create("B"), journal, "B");
  });
  ASSERT_TRUE(harness.LoadScene("Test"));
  // Waking goes component by component: A is both awake and enabled before B wakes. In the first
  // frame, by contrast, both Starts come before either Update.
  EXPECT_THAT(journal, ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"));
  harness.Step();
  EXPECT_THAT(Without(journal, "Late"), ElementsAre("A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start",
                                                    "B.Start", "A.Update", "B.Update"));
}

TEST(EngineLifecycle, FieldsSetByTheSceneBuilderAreSeenInAwake) {
  EngineHarness harness;
  struct Configured : Component {
    int value = 1;
    int seenInAwake = 0;
    void Awake() override { seenInAwake = value; }
  };
  Configured* configured = nullptr;
  harness.RegisterScene("Test", [&] {
    configured = GameObject::Create("C")->AddComponent<Configured>();
    // Set after AddComponent has returned. Had Awake run inside that call, it would have seen the
    // default 1 and not 7.
    configured->value = 7;
  });
  harness.LoadScene("Test");
  EXPECT_EQ(configured->seenInAwake, 7);
}

TEST(EngineLifecycle, ObjectsCreatedDuringAFrameStartUpdatingInTheNext) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  struct Spawner : Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
      // Without this guard the second frame would spawn another recorder and add its lines to the
      // journal.
      if (spawned) return;
      spawned = true;
      AddRecorder(GameObject::Create("Late"), *journal, "Late");
    }
  };
  harness.RegisterScene("Test", [&] { GameObject::Create("S")->AddComponent<Spawner>()->journal = &journal; });
  harness.LoadScene("Test");
  harness.Step();
  // The new object wakes within the frame that creates it but is left out of the rest of that
  // frame, even of the LateUpdate pass that follows.
  EXPECT_THAT(journal, ElementsAre("Late.Awake", "Late.OnEnable"));
  harness.Step();
  EXPECT_THAT(journal, ElementsAre("Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update", "Late.LateUpdate"));
}

TEST(EngineLifecycle, InactiveObjectWakesOnFirstActivationAndDisablesOnDeactivation) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  GameObject* object = nullptr;
  harness.RegisterScene("Test", [&] {
    object = GameObject::Create("Hidden");
    // The object is hidden before the recorder is added, so the component has not been awake when
    // the object is first shown.
    object->SetActive(false);
    AddRecorder(object, journal, "H");
  });
  harness.LoadScene("Test");
  harness.Step();
  EXPECT_TRUE(journal.empty());
  object->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("H.Awake", "H.OnEnable"));
  harness.Step();
  // Hiding and showing again adds only OnDisable and OnEnable; Awake and Start are not repeated.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_THAT(Without(journal, "Late"),
              ElementsAre("H.Awake", "H.OnEnable", "H.Start", "H.Update", "H.OnDisable", "H.OnEnable"));
}

TEST(EngineLifecycle, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  Recorder* recorder = nullptr;
  harness.RegisterScene("Test", [&] {
    recorder = AddRecorder(GameObject::Create("R"), journal, "R");
    // Disabled while the scene is still being built, so OnEnable is held back too and the journal
    // shows Awake alone.
    recorder->setEnabled(false);
  });
  harness.LoadScene("Test");
  harness.Step();
  EXPECT_THAT(journal, ElementsAre("R.Awake"));
  recorder->setEnabled(true);
  harness.Step();
  EXPECT_THAT(Without(journal, "Late"), ElementsAre("R.Awake", "R.OnEnable", "R.Start", "R.Update"));
}

TEST(EngineLifecycle, DeactivatingAParentDisablesItsChildren) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->transform().SetParent(&parent->transform());
  AddRecorder(child, journal, "C");
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by its parent; only the combined state changes, and
  // OnDisable follows from that without a frame step.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_THAT(journal, ElementsAre("C.Awake", "C.OnEnable", "C.OnDisable"));
}

TEST(EngineLifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  struct SelfDestroyer : Component {
    Journal* journal = nullptr;
    void Update() override {
      Destroy(&gameObject());
      journal->push_back(std::string("still here: ") + gameObject().name());
    }
  };
  GameObject* object = GameObject::Create("Doomed");
  // Added before the recorder so that its Update runs first: D.Update after "still here" proves
  // that the doomed object finishes its frame.
  object->AddComponent<SelfDestroyer>()->journal = &journal;
  AddRecorder(object, journal, "D");
  Ref<GameObject> handle = object;
  harness.Step();
  EXPECT_FALSE(handle);
  EXPECT_THAT(Without(journal, "Late"), ElementsAre("D.Awake", "D.OnEnable", "D.Start", "still here: Doomed",
                                                    "D.Update", "D.OnDisable", "D.OnDestroy"));
}

TEST(EngineLifecycle, NamedMessageReachesEveryEnabledComponentWithoutRequiringAReceiver) {
  Journal journal;  // outlives the engine, whose shutdown still reports
  EngineHarness harness;
  GameObject* object = GameObject::Create("M");
  AddRecorder(object, journal, "A");
  AddRecorder(object, journal, "B")->setEnabled(false);
  object->AddComponent<Component>();
  // Removes the lines from waking and disabling, leaving only what the message causes.
  journal.clear();
  object->SendMessage("Ping");
  EXPECT_THAT(journal, ElementsAre("A.Message:Ping"));
}

TEST(EngineLifecycle, FixedUpdateRunsOncePerFixedStepOfGameTime) {
  EngineHarness harness;
  struct Counter : Component {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++steps;
      seenDelta = Time::deltaTime();
    }
  };
  auto* counter = GameObject::Create("F")->AddComponent<Counter>();
  // The extra 0.01 s also keeps the total off a step boundary: 0.01 + 10 x 0.05 = 0.51 s holds 25
  // whole steps of 0.02 s with half a step to spare, so rounding cannot change the count.
  harness.Step(0.01);  // Start happens this frame; the first fixed step waits for 0.02 s
  harness.StepFrames(10, 0.05);
  EXPECT_EQ(counter->steps, 25);
  // Within FixedUpdate the delta is the fixed step of 0.02 s, not the frame's 0.05 s.
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
  harness.SetTimeScale(0);
  harness.StepFrames(10, 0.05);
  EXPECT_EQ(counter->steps, 25);
}

TEST(EngineLifecycle, CatchUpAfterALongFrameIsCapped) {
  EngineHarness harness;
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* counter = GameObject::Create("F")->AddComponent<Counter>();
  // A frame of zero length lets the component start without moving the game clock, so the time
  // checked below comes from the long frame alone.
  harness.Step(0.0);
  harness.Step(10.0);  // a ten-second hitch
  // Uncapped, 10 s would take 500 steps of 0.02 s. The game clock is held back as well and
  // advances by the maximum delta, not by the full ten seconds.
  EXPECT_LE(counter->steps, 17);
  EXPECT_NEAR(Time::time(), Engine::kMaximumDeltaTime, 1e-6);
}

}  // namespace
}  // namespace cc
