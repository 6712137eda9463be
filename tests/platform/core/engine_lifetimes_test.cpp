// Lifetimes the game relies on: OnEnable and OnDisable always paired whatever a callback shows,
// hides, adds or destroys; destroyed means gone (no Start, no survivors by accident, nothing
// left behind at a scene change or shutdown); failures thrown by callbacks stay inside them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/physics/physics.h"
#include "platform/testing/engine_harness.h"
#include "support/recording_component.h"

namespace cc {
namespace {

using test_support::AddRecorder;
using test_support::Journal;
using test_support::Recorder;
using ::testing::ElementsAre;

// Empty when every component's callbacks in the journal are well formed: Awake at most once and
// first, OnEnable and OnDisable alternating from OnEnable, none owed at the end, Start at most
// once; otherwise what went wrong.
std::string PairingFaults(const Journal& journal) {
  // What has been seen so far of one component, kept by its label. Two components sharing a label
  // would be taken for one and reported as faults.
  struct State {
    bool awoken = false;
    bool enabled = false;
    int starts = 0;
  };
  std::map<std::string, State> states;
  std::string faults;
  for (const std::string& line : journal) {
    // A line has the form label.Call, so "A1.OnEnable" gives "A1" and "OnEnable". The first dot
    // splits it, so a label must not contain one. Lines without a dot are skipped.
    const auto dot = line.find('.');
    if (dot == std::string::npos) continue;
    State& state = states[line.substr(0, dot)];
    const std::string call = line.substr(dot + 1);
    if (call == "Awake") {
      if (state.awoken) faults += "second " + line + "; ";
      // The state is updated even after a fault, so that the following lines are judged by what
      // really happened and each fault is reported by itself.
      state.awoken = true;
    } else if (call == "OnEnable") {
      if (!state.awoken) faults += line + " before Awake; ";
      if (state.enabled) faults += "second " + line + " without OnDisable; ";
      state.enabled = true;
    } else if (call == "OnDisable") {
      if (!state.enabled) faults += line + " without OnEnable; ";
      state.enabled = false;
    } else if (call == "Start") {
      // Other calls, such as Update, match no branch and are ignored.
      if (++state.starts > 1) faults += "second " + line + "; ";
    }
  }
  // A component still enabled here never got its OnDisable. The journal must therefore be judged
  // after the engine has shut down, since objects alive until then are disabled only at that
  // point.
  for (const auto& [label, state] : states)
    if (state.enabled) faults += label + ".OnEnable never paired; ";
  return faults;
}

// What a component does to itself or to the other object in one of its first callbacks.
enum class Act { HideSelf, DisableSelf, DestroySelf, ShowOther, HideOther, AddToOther, DestroyOther };
enum class When { Awake, OnEnable };
// The ways in which the pair first wakes: with its scene, as the copy of a hidden template, or
// when a hidden root is shown.
enum class Where { SceneLoad, HierarchyCopy, RunTime };

// Records like any Recorder and then performs one act from inside the chosen callback, where the
// engine is still busy waking objects. The settings have to be in place before Awake, so BuildPair
// fills them in the configure step of AddComponent.
struct Actor : Recorder {
  Act act = Act::HideSelf;
  When when = When::Awake;
  Ref<GameObject> other;
  Journal* addedJournal = nullptr;
  int added = 0;

  void Awake() override {
    // Recorded before acting, so that the journal shows this callback ahead of the ones the act
    // sets off.
    Recorder::Awake();
    if (when == When::Awake) Do();
  }
  void OnEnable() override {
    Recorder::OnEnable();
    // Nothing limits this to the first time: an actor shown again acts again.
    if (when == When::OnEnable) Do();
  }
  void Do() {
    // Null when the other object has been destroyed, for example by an earlier run of this act.
    // The acts on it then do nothing.
    GameObject* target = other.get();
    switch (act) {
      case Act::HideSelf: gameObject().SetActive(false); break;
      case Act::DisableSelf: setEnabled(false); break;
      case Act::DestroySelf: Destroy(gameObject()); break;
      case Act::ShowOther: if (target) target->SetActive(true); break;
      case Act::HideOther: if (target) target->SetActive(false); break;
      case Act::AddToOther:  // each time under a name of its own
        // A fixed name would make a second added recorder look like a repeated Awake of the first.
        // With the counter they are "Added1", "Added2" and so on.
        if (target) AddRecorder(target, *addedJournal, "Added" + std::to_string(++added));
        break;
      case Act::DestroyOther: if (target) Destroy(target); break;
    }
  }
};

// A root holding the actor's object "A" (with a second recorder after the actor) and the other
// object "B" with its recorder; B starts hidden when the act shows it.
GameObject* BuildPair(Journal& journal, Act act, When when, bool rootActive = true) {
  GameObject* root = GameObject::Create("Root");
  // Set before the children are attached. They have no components yet, so with an inactive root
  // nothing wakes while the pair is being built.
  root->SetActive(rootActive);
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform().SetParent(&root->transform());
  b->transform().SetParent(&root->transform());
  // Showing an object that is already visible would change nothing, and the act would go untested.
  if (act == Act::ShowOther) b->SetActive(false);
  a->AddComponent<Actor>([&](Actor& actor) {
    actor.journal = &journal;
    actor.label = "A1";
    actor.act = act;
    actor.when = when;
    actor.other = b;
    actor.addedJournal = &journal;
  });
  AddRecorder(a, journal, "A2");
  AddRecorder(b, journal, "B");
  return root;
}

// Runs each of the 7 acts in both callbacks on all 3 ways of waking, 42 cases, with a fresh engine
// and journal for each. The journal alone decides: whatever the act did, its calls must form
// proper pairs.
TEST(EngineLifetimes, OnEnableAndOnDisableArePairedWhateverTheFirstCallbacksDo) {
  const std::pair<Act, const char*> acts[] = {
      {Act::HideSelf, "hide self"},   {Act::DisableSelf, "disable self"}, {Act::DestroySelf, "destroy self"},
      {Act::ShowOther, "show other"}, {Act::HideOther, "hide other"},     {Act::AddToOther, "add to other"},
      {Act::DestroyOther, "destroy other"}};
  const std::pair<When, const char*> whens[] = {{When::Awake, "Awake"}, {When::OnEnable, "OnEnable"}};
  const std::pair<Where, const char*> wheres[] = {
      {Where::SceneLoad, "scene load"}, {Where::HierarchyCopy, "hierarchy copy"}, {Where::RunTime, "run time"}};
  for (const auto& [where, whereName] : wheres)
    for (const auto& [when, whenName] : whens)
      for (const auto& [act, actName] : acts) {
        const std::string what = std::string(actName) + " in " + whenName + " at " + whereName;
        Journal journal;  // outlives the engine, whose shutdown still reports
        {
          EngineHarness h;
          Ref<GameObject> root;
          switch (where) {
            case Where::SceneLoad:
              // The builder runs inside LoadScene and hands its root out through the captured
              // reference. act and when are structured bindings, so they are captured by name as
              // copies.
              h.RegisterScene("S", [&, act = act, when = when] { root = BuildPair(journal, act, when); });
              ASSERT_TRUE(h.LoadScene("S"));
              break;
            case Where::HierarchyCopy: {
              // The template sleeps under a hidden holder; only its copy wakes.
              GameObject* holder = GameObject::Create("Templates");
              holder->SetActive(false);
              // Built with its root switched off, put under the hidden holder and only then
              // switched on. Its own flag is then on, as the copy needs in order to wake, while
              // the holder keeps the original asleep. Had the original woken, it would have
              // written to the same journal under the same labels as the copy.
              GameObject* original = BuildPair(journal, act, when, /*rootActive=*/false);
              original->transform().SetParent(&holder->transform());
              original->SetActive(true);
              ASSERT_TRUE(journal.empty()) << what;
              root = Instantiate(*original);
              break;
            }
            case Where::RunTime:
              root = BuildPair(journal, act, when, /*rootActive=*/false);
              // Stops the case if anything woke during the building, because the act would then
              // have happened before the root was shown.
              ASSERT_TRUE(journal.empty()) << what;
              root->SetActive(true);
              break;
          }
          // Gives Start and Update their turn and lets destroys requested by the act be carried
          // out before the root is switched again.
          h.StepFrames(2);
          // Hidden and shown once more: the pairs must still match.
          if (root) {
            root->SetActive(false);
            root->SetActive(true);
          }
          h.Step();
        }
        // The harness went out of scope with the block above, so the callbacks of the shutdown are
        // in the journal by now.
        EXPECT_EQ(PairingFaults(journal), "") << what << "\n" << ::testing::PrintToString(journal);
      }
}

TEST(EngineLifetimes, AColliderShownDuringASceneLoadRegistersOnceAndHidingItUnregistersIt) {
  EngineHarness h;
  // Shows another object from its own Awake, in the middle of the scene's waking.
  struct Shower : Component {
    Ref<GameObject> target;
    void Awake() override {
      if (GameObject* shown = target.get()) shown->SetActive(true);
    }
  };
  Ref<GameObject> wall;
  h.RegisterScene("S", [&] {
    GameObject* shower = GameObject::Create("Shower");
    GameObject* hidden = GameObject::Create("Wall");
    // Hidden before the collider is added, so that it cannot register until Shower shows it.
    hidden->SetActive(false);
    hidden->AddComponent<BoxCollider>();
    // The target is set after AddComponent. That is early enough only because Awake waits during a
    // scene load until the builder has finished.
    shower->AddComponent<Shower>()->target = hidden;
    wall = hidden;
  });
  ASSERT_TRUE(h.LoadScene("S"));
  h.Step(0.02);  // one fixed step: the physics world takes in what registered
  EXPECT_EQ(PhysicsWorld::Get().stats().staticColliders, 1);
  // If the collider had registered twice, once when shown and once by the load itself, a single
  // hiding would leave one entry behind.
  wall->SetActive(false);
  h.Step(0.02);
  EXPECT_EQ(PhysicsWorld::Get().stats().staticColliders, 0) << "one registration, removed by one hiding";
  // Shutdown must not write through a stale registration (the sanitizer build watches).
}

// A scene singleton that removes its duplicates in Awake.
struct Singleton : Component {
  // Static, so it outlives the engine of each round. The test resets it before each round and once
  // more at the end.
  static inline Ref<Singleton> instance;
  Journal* journal = nullptr;
  void Awake() override {
    // The first to wake claims the place. A later one requests its own destruction and returns
    // without claiming it, but its object still exists until the destroy is carried out, and in
    // that time it must get neither Start nor Update.
    if (instance && instance.get() != this) {
      Destroy(gameObject());
      return;
    }
    instance = this;
  }
  void Start() override { journal->push_back(name() + ".Start"); }
  void Update() override { journal->push_back(name() + ".Update"); }
};

TEST(EngineLifetimes, ADuplicateSingletonThatDestroysItselfInAwakeNeverStartsOrUpdates) {
  for (const std::string_view how : {"at boot", "at the end of a frame"}) {
    Journal journal;
    EngineHarness h;
    Singleton::instance.reset();
    h.RegisterScene("Empty", [] {});
    h.RegisterScene("S", [&] {
      // The creation order matters: First has to wake before Second to become the instance.
      GameObject::Create("First")->AddComponent<Singleton>()->journal = &journal;
      GameObject::Create("Second")->AddComponent<Singleton>()->journal = &journal;
    });
    if (how == "at boot") {
      ASSERT_TRUE(h.LoadScene("S"));
    } else {
      ASSERT_TRUE(h.LoadScene("Empty"));
      // This only requests the change, and the step below carries it out. The scene then wakes at
      // the end of a running frame and not at boot.
      SceneManager::LoadScene("S");
      h.Step();
    }
    h.StepFrames(2);
    // One Start and one Update for each of the two frames, all from First. Any line from Second
    // would make the match fail.
    EXPECT_THAT(journal, ElementsAre("First.Start", "First.Update", "First.Update")) << how;
    EXPECT_EQ(GameObject::Find("Second"), nullptr) << how;
  }
  Singleton::instance.reset();
}

TEST(EngineLifetimes, OnlyTheMarkedChildSurvivesASceneChangeTakenOutToTheTopLevel) {
  EngineHarness h;
  struct Survivor : Component {
    // Marks the child, not its parent, so the child has to be taken out of Systems to survive
    // without it.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
  };
  h.RegisterScene("A", [] {
    GameObject* systems = GameObject::Create("Systems");
    systems->transform().setPosition({10, 0, 0});
    GameObject* ads = GameObject::Create("Ads");
    ads->transform().SetParent(&systems->transform());
    // The parent stands at (10, 0, 0), so this local position is (11, 2, 3) in the world. That is
    // what must remain once the parent is gone.
    ads->transform().setLocalPosition({1, 2, 3});
    ads->AddComponent<Survivor>();
    GameObject* manager = GameObject::Create("Manager");
    manager->transform().SetParent(&systems->transform());
  });
  h.RegisterScene("B", [] {});
  ASSERT_TRUE(h.LoadScene("A"));
  // These handles test false once their object is destroyed, so they can be asked after the
  // change, when a raw pointer could dangle.
  const Ref<GameObject> ads = GameObject::Find("Ads");
  const Ref<GameObject> manager = GameObject::Find("Manager");
  SceneManager::LoadScene("B");
  h.Step();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->transform().parent(), nullptr);
  EXPECT_EQ(ads->transform().position(), (Vector3{11, 2, 3})) << "it keeps its place in the world";
  EXPECT_FALSE(manager) << "the scene's other objects went with their scene";
  EXPECT_EQ(GameObject::Find("Systems"), nullptr);
}

TEST(EngineLifetimes, AChildTakenOutOfADoomedParentBeforeTheFrameEndsLivesOnAndCanBeDestroyed) {
  Journal journal;
  {
    EngineHarness h;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    AddRecorder(child, journal, "C");
    // A first frame gets Start out of the way, so that the lines compared further down are those
    // of an ordinary frame.
    h.Step();
    Destroy(parent);
    EXPECT_TRUE(child->destroyRequested()) << "doomed with its parent";
    // Destroy only marks the parent and what hangs under it, and the removal comes with the step.
    // Detaching the child before then takes its mark away, and Find returns it again.
    child->transform().SetParent(nullptr);
    EXPECT_FALSE(child->destroyRequested());
    EXPECT_EQ(GameObject::Find("Child"), child);
    h.Step();
    const Ref<GameObject> survivor = child;
    ASSERT_TRUE(survivor);
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
    // Remembers where the journal stands, so that only the lines of the next frame are compared.
    const std::size_t before = journal.size();
    h.Step();
    EXPECT_THAT(Journal(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end()),
                ElementsAre("C.Update", "C.LateUpdate"));
    Destroy(child);
    h.Step();
    EXPECT_FALSE(survivor) << "Destroy on it works";
  }
  EXPECT_EQ(PairingFaults(journal), "");
}

TEST(EngineLifetimes, AFailureThrownByACallbackIsLoggedAndTheFrameGoesOn) {
  // One component covers all five callbacks: only the one named in "in" throws. Awake can throw
  // too, although the name is set after AddComponent, because a scene's Awakes wait for its
  // builder.
  struct Thrower : Component {
    std::string in;
    void Throw(const char* callback) {
      if (in == callback) throw std::runtime_error("boom");
    }
    void Awake() override { Throw("Awake"); }
    void Start() override { Throw("Start"); }
    void Update() override { Throw("Update"); }
    void LateUpdate() override { Throw("LateUpdate"); }
    void OnDestroy() override { Throw("OnDestroy"); }
  };
  for (const char* callback : {"Awake", "Start", "Update", "LateUpdate", "OnDestroy"}) {
    Journal journal;
    {
      EngineHarness h;
      h.RegisterScene("S", [&] {
        // Recorders stand on both sides of the thrower. The one created after it shows whether the
        // failure cut the rest of the pass short.
        AddRecorder(GameObject::Create("Before"), journal, "Before");
        GameObject::Create("T")->AddComponent<Thrower>()->in = callback;
        AddRecorder(GameObject::Create("After"), journal, "After");
      });
      ASSERT_TRUE(h.LoadScene("S"));
      h.Step();
      // The destroy is carried out in the second step, which is where the OnDestroy case throws.
      // After must have had its two updates by then in every case.
      Destroy(GameObject::Find("T"));
      h.Step();
      EXPECT_EQ(std::count(journal.begin(), journal.end(), "After.Update"), 2) << callback;
      EXPECT_EQ(std::count(journal.begin(), journal.end(), "After.LateUpdate"), 2) << callback;
      EXPECT_TRUE(h.HasLog(LogLevel::Error, std::string("Exception in ") + callback + " of Thrower on 'T': boom"))
          << callback;
    }
    EXPECT_EQ(PairingFaults(journal), "") << callback;
  }
}

TEST(EngineLifetimes, ObjectsMadeInOnDestroyWhileASceneUnloadsGoWithIt) {
  struct LeavesDebris : Component {
    // Creates a new object while its own is being destroyed, so the unloading has to deal with
    // objects that were not there when it began.
    void OnDestroy() override { GameObject::Create("Debris")->AddComponent<Recorder>(); }
  };
  EngineHarness h;
  h.RegisterScene("A", [] { GameObject::Create("Crate")->AddComponent<LeavesDebris>(); });
  h.RegisterScene("B", [] { GameObject::Create("Road"); });
  ASSERT_TRUE(h.LoadScene("A"));
  SceneManager::LoadScene("B");
  h.Step();
  // Debris is made while scene A is going, so it counts as part of A. It must not turn up among
  // the objects of B.
  EXPECT_EQ(GameObject::Find("Debris"), nullptr) << "nothing of the old scene comes along";
  EXPECT_NE(GameObject::Find("Road"), nullptr);
  h.Step();
  // At shutdown the same: the leak checker of the sanitizer build sees what is left.
  GameObject::Create("Crate")->AddComponent<LeavesDebris>();
}

TEST(EngineLifetimes, ACopyConstructorThatAssignsHandlesInItsBodyPointsIntoTheCopy) {
  struct Pointer : Component {
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Pointer() = default;
    // A copy constructor written by hand has to pass the base on itself, or Component would be
    // default-constructed. The handles are assigned in the body, so the redirection into the copy
    // has to work in assignment and not just in copy construction.
    Pointer(const Pointer& other) : Component(other) {
      target = other.target;
      recorder = other.recorder;
    }
  };
  EngineHarness h;
  GameObject* original = GameObject::Create("Row");
  GameObject* label = GameObject::Create("Label");
  label->transform().SetParent(&original->transform());
  auto* pointer = original->AddComponent<Pointer>();
  // Both handles point inside the hierarchy being copied, which is why the copy's handles must
  // lead to its own Label and not to this one.
  pointer->target = label;
  pointer->recorder = label->AddComponent<Recorder>();
  GameObject* outside = GameObject::Create("Outside");

  GameObject* copy = Instantiate(*original);
  const Pointer* copied = copy->GetComponent<Pointer>();
  ASSERT_NE(copied, nullptr);
  Transform* found = copy->transform().Find("Label");
  ASSERT_NE(found, nullptr);
  GameObject* copiedLabel = &found->gameObject();
  // Makes sure that the label was really copied. Otherwise the two checks below would pass with
  // handles that still point to the original.
  ASSERT_NE(copiedLabel, label);
  EXPECT_EQ(copied->target.get(), copiedLabel);
  EXPECT_EQ(copied->recorder.get(), copiedLabel->GetComponent<Recorder>());
  // Outside a copy an assignment is a plain one.
  Ref<GameObject> plain;
  plain = Ref<GameObject>(outside);
  EXPECT_EQ(plain.get(), outside);
}

TEST(EngineLifetimes, AnOwnedSubscriptionEndsWhenItsComponentIsDestroyed) {
  struct Listener : Component {
    Event<int>* event = nullptr;
    int* heard = nullptr;
    // Passing this makes the component the owner of the subscription. It has no OnDestroy that
    // removes it, so the end of the component alone must do so.
    void Awake() override { event->AddListener(this, &Listener::Hear); }
    void Hear(int value) { *heard += value; }
  };
  for (const std::string_view how : {"destroyed", "scene change"}) {
    // Declared before the harness and so destroyed after it: listeners that go at shutdown still
    // find the event.
    Event<int> event;  // lives for the whole run, as a run-lived notification does
    int heard = 0;
    EngineHarness h;
    h.RegisterScene("A", [&] {
      // Awake uses the event at once, so both pointers are set in the configure step.
      GameObject::Create("L")->AddComponent<Listener>([&](Listener& listener) {
        listener.event = &event;
        listener.heard = &heard;
      });
    });
    h.RegisterScene("B", [] {});
    ASSERT_TRUE(h.LoadScene("A"));
    event.Invoke(2);
    EXPECT_EQ(heard, 2) << how;
    EXPECT_EQ(event.Count(), 1u) << how;
    if (how == "destroyed") {
      Destroy(GameObject::Find("L"));
    } else {
      SceneManager::LoadScene("B");
    }
    // Both ways only leave a request behind, and this step carries it out.
    h.Step();
    EXPECT_EQ(event.Count(), 0u) << how;
    // A listener still attached would raise heard from 2 to 7.
    event.Invoke(5);
    EXPECT_EQ(heard, 2) << how << ": the destroyed listener is never called";
  }
}

TEST(EngineLifetimes, AddComponentWithAConfigureStepIsSeenInAwakeAtRunTime) {
  struct Configured : Component {
    int value = 1;
    int seenInAwake = 0;
    bool enabledInAwake = false;
    // Notes what Awake finds, since a look at value afterwards could not tell whether it was set
    // before or after the call.
    void Awake() override {
      seenInAwake = value;
      enabledInAwake = gameObject().activeInHierarchy();
    }
  };
  EngineHarness h;
  GameObject* object = GameObject::Create("C");
  // Awake has run by the time AddComponent returns, with no step in between. Seeing the default 1
  // instead of 7 would mean that the configure step came too late. The object must also count as
  // active during Awake, so it may not be hidden while it is configured.
  auto* configured = object->AddComponent<Configured>([](Configured& c) { c.value = 7; });
  EXPECT_EQ(configured->seenInAwake, 7);
  EXPECT_TRUE(configured->enabledInAwake);
  EXPECT_EQ(configured->gameObject().GetComponent<Configured>(), configured);
}

}  // namespace
}  // namespace cc
