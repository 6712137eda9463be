// The frame calls each per-frame hook only on components whose type overrides it and that are
// started and enabled on an active object, in creation order, whatever a callback enables,
// disables, shows, hides or destroys while a pass is under way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

using ::testing::ElementsAre;
using Journal = std::vector<std::string>;

// Writes "label.Hook" for each per-frame hook it is given.
struct Ticker : Component {
  // May stay null, in which case the hooks run without recording anything.
  Journal* journal = nullptr;
  std::string label;
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void Note(const char* hook) const {
    if (journal != nullptr) journal->push_back(label + "." + hook);
  }
};

// The callback captures the label parameter by reference and moves from it, so it has to run
// before this function returns.
Ticker* AddTicker(GameObject* object, Journal& journal, std::string label) {
  return object->AddComponent<Ticker>([&](Ticker& ticker) {
    ticker.journal = &journal;
    ticker.label = std::move(label);
  });
}

// The dot in the suffix keeps the hooks apart: "A.FixedUpdate" ends with "Update" but not with
// ".Update". The order of the kept lines is unchanged.
Journal Only(const Journal& journal, const std::string& hook) {
  Journal kept;
  for (const auto& line : journal)
    if (line.ends_with("." + hook)) kept.push_back(line);
  return kept;
}

int Count(const Journal& journal, const std::string& line) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

struct UpdatesOnly : Component {
  // Update dereferences this unchecked, so it must be set before a frame runs. The test of the
  // hook masks leaves it null and runs no frame.
  int* calls = nullptr;
  void Update() override { ++*calls; }
};
struct InheritsUpdate : UpdatesOnly {};
struct AddsLateUpdate : InheritsUpdate {
  void LateUpdate() override {}
};
struct StartsOnly : Component {
  void Start() override {}
};
// Access is checked against the static type, so a virtual call through Component still reaches
// this private override, although code outside the class cannot name it.
struct HidesItsUpdate : Component {
 private:
  void Update() override {}
};

// Compares the whole hook mask of each type, so a surplus bit fails just like a missing one. Start
// does not count as a per-frame hook, and a class inherits the bits of overrides in its bases.
TEST(EngineFrameHooks, EachTypeIsCalledForTheHooksItOrAClassBetweenOverrides) {
  EngineHarness harness;
  GameObject* object = GameObject::Create("Hooks");
  const std::pair<const Component*, std::uint8_t> cases[] = {
      {object->AddComponent<Component>(), 0},
      {object->AddComponent<StartsOnly>(), 0},
      {object->AddComponent<UpdatesOnly>(), kUpdateHook},
      {object->AddComponent<InheritsUpdate>(), kUpdateHook},
      {object->AddComponent<AddsLateUpdate>(), kUpdateHook | kLateUpdateHook},
      {object->AddComponent<HidesItsUpdate>(), kUpdateHook},  // cannot be looked at: called
      {object->AddComponent<Ticker>(), kUpdateHook | kFixedUpdateHook | kLateUpdateHook},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].first->frameHooks(), cases[i].second) << "case " << i;
}

TEST(EngineFrameHooks, AnInheritedUpdateIsCalledOnTheComponentAndOnItsCopies) {
  // A copy constructor that does not copy the base still makes a copy that updates.
  struct Forgetful : InheritsUpdate {
    Forgetful() = default;
    // The base is default-constructed, which leaves calls null in the copy, so it is carried over
    // by hand; otherwise the copy's Update would dereference null.
    Forgetful(const Forgetful& other) : InheritsUpdate() { calls = other.calls; }
  };
  EngineHarness harness;
  int calls = 0;
  GameObject* original = GameObject::Create("Original");
  original->AddComponent<Forgetful>([&](Forgetful& f) { f.calls = &calls; });
  harness.Step();
  EXPECT_EQ(calls, 1);
  Instantiate(*original);
  harness.StepFrames(2);  // both update in each frame from the next on
  // One call from the first frame, then two components in each of two frames: 1 + 2 + 2 = 5.
  EXPECT_EQ(calls, 1 + 2 + 2);
}

TEST(EngineFrameHooks, ComponentsOfInactiveObjectsAreSkippedAndComeBackInTheirPlace) {
  Journal journal;
  EngineHarness harness;
  GameObject* a = GameObject::Create("A");
  GameObject* parent = GameObject::Create("Parent");
  GameObject* b = GameObject::Create("B");
  b->transform().SetParent(&parent->transform());
  GameObject* c = GameObject::Create("C");
  AddTicker(a, journal, "A");
  Ticker* bTicker = AddTicker(b, journal, "B");
  AddTicker(c, journal, "C");
  Journal neverCalled;
  GameObject* hidden = GameObject::Create("Template");
  hidden->SetActive(false);
  AddTicker(hidden, neverCalled, "Template");
  harness.Step();
  EXPECT_THAT(Only(journal, "Update"), ElementsAre("A.Update", "B.Update", "C.Update"));

  // Three ways to silence the same component: through its own object, through an ancestor, and
  // through its own enabled flag. The same expectations hold for each.
  const std::pair<const char*, std::function<void(bool)>> ways[] = {
      {"object hidden", [&](bool on) { b->SetActive(on); }},
      {"parent hidden", [&](bool on) { parent->SetActive(on); }},
      {"component disabled", [&](bool on) { bTicker->setEnabled(on); }},
  };
  for (const auto& [how, set] : ways) {
    set(false);
    journal.clear();
    harness.StepFrames(2, 0.02);
    EXPECT_THAT(Only(journal, "Update"), ElementsAre("A.Update", "C.Update", "A.Update", "C.Update")) << how;
    EXPECT_EQ(Count(journal, "B.FixedUpdate") + Count(journal, "B.LateUpdate"), 0) << how;
    set(true);
    journal.clear();
    // A frame of 0.02 s holds one fixed step, so each hook appears once per component. B stands
    // between A and C again although it came back last, which shows that order follows creation
    // and not the time of enabling.
    harness.Step(0.02);
    EXPECT_THAT(journal, ElementsAre("A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update",
                                     "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"))
        << how;
  }
  EXPECT_THAT(neverCalled, ElementsAre()) << "a component on an object never shown";
}

// What the acting component does to its target during one pass.
enum class Act { Disable, Enable, DisableAndEnable, Hide, Show, DestroyComponent, DestroyObject };

// Records its own hook first and then changes its target, so the journal shows the actor's call
// even in the pass where it acts.
struct Actor : Ticker {
  const char* hook = "Update";
  Act act = Act::Disable;
  Ref<Ticker> target;
  // Stays false while the components start and settle, so that the change falls in the one frame
  // being measured.
  bool armed = false;

  void Update() override {
    Ticker::Update();
    ActIn("Update");
  }
  void FixedUpdate() override {
    Ticker::FixedUpdate();
    ActIn("FixedUpdate");
  }
  void LateUpdate() override {
    Ticker::LateUpdate();
    ActIn("LateUpdate");
  }
  void ActIn(const char* pass) {
    // The hook names are compared as text, not as pointers. An empty target handle ends the call
    // too, so a destroyed target is not touched.
    if (!armed || std::string(pass) != hook || !target) return;
    // Cleared before acting, so the change happens once and later frames show only its aftermath.
    armed = false;
    Ticker& t = *target;
    switch (act) {
      case Act::Disable: t.setEnabled(false); break;
      case Act::Enable: t.setEnabled(true); break;
      // The state ends as it began, but the component leaves and rejoins in the middle of the
      // pass; it must be called neither twice nor not at all.
      case Act::DisableAndEnable:
        t.setEnabled(false);
        t.setEnabled(true);
        break;
      case Act::Hide: t.gameObject().SetActive(false); break;
      case Act::Show: t.gameObject().SetActive(true); break;
      case Act::DestroyComponent: Destroy(&t); break;
      case Act::DestroyObject: Destroy(t.gameObject()); break;
    }
  }
};

// Runs 3 hooks x 2 target positions x 7 changes = 42 combinations, each on its own engine. The
// frame with the change is checked by counting calls, and the frame after it by comparing the full
// order.
TEST(EngineFrameHooks, ChangesMadeDuringAPassNeitherSkipNorRepeatTheOthers) {
  struct Case {
    Act act;
    const char* name;
    bool enabledBefore;  // the target's state when the pass begins
    int callsIfAfter;    // the target's calls in that pass when it comes after the actor
    bool callsNextFrame;
  };
  const Case cases[] = {
      {Act::Disable, "disable", true, 0, false},
      {Act::Enable, "enable", false, 1, true},
      {Act::DisableAndEnable, "disable and enable", true, 1, true},
      {Act::Hide, "hide", true, 0, false},
      {Act::Show, "show", false, 1, true},
      {Act::DestroyComponent, "destroy the component", true, 0, false},
      {Act::DestroyObject, "destroy the object", true, 1, false},  // gone at the end of the frame
  };
  for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"})
    for (const bool targetFirst : {true, false})
      for (const Case& c : cases) {
        const std::string what = std::string(c.name) + " in " + hook + (targetFirst ? ", target first" : ", target last");
        Journal journal;
        EngineHarness harness;
        GameObject* first = GameObject::Create("First");
        GameObject* actorObject = GameObject::Create("Actor");
        GameObject* last = GameObject::Create("Last");
        GameObject* after = GameObject::Create("After");
        // Creation order is First, Actor, Last, After. The target is First or Last, so the actor
        // changes a component that the pass has already visited or has yet to reach. The one not
        // chosen serves as bystander.
        Ticker* early = AddTicker(first, journal, "First");
        auto* actor = actorObject->AddComponent<Actor>([&](Actor& a) {
          a.journal = &journal;
          a.label = "Actor";
          a.hook = hook;
          a.act = c.act;
        });
        Ticker* late = AddTicker(last, journal, "Last");
        AddTicker(after, journal, "After");
        Ticker* target = targetFirst ? early : late;
        const std::string targetLabel = targetFirst ? "First" : "Last";
        actor->target = target;
        harness.Step(0.02);  // everything starts
        // Enable and Show need a target that is off. It is switched off only after the starting
        // frame, so the later change meets a component that has already started and can be called
        // in the same pass.
        if (!c.enabledBefore) {
          if (c.act == Act::Show)
            target->gameObject().SetActive(false);
          else
            target->setEnabled(false);
        }
        harness.Step(0.02);  // the lists settle without it
        journal.clear();
        actor->armed = true;
        harness.Step(0.02);
        const Journal pass = Only(journal, hook);
        // A target ahead of the actor has had its turn before the change, so only its earlier
        // state counts: Show on First gives 0 calls in this pass, while Show on Last gives 1.
        const int expected = targetFirst ? (c.enabledBefore ? 1 : 0) : c.callsIfAfter;
        EXPECT_EQ(Count(pass, targetLabel + "." + hook), expected) << what;
        for (const char* other : {"Actor", "After"})
          EXPECT_EQ(Count(pass, std::string(other) + "." + hook), 1) << what << ": " << other;
        const char* bystander = targetFirst ? "Last" : "First";
        EXPECT_EQ(Count(pass, std::string(bystander) + "." + hook), 1) << what << ": " << bystander;

        journal.clear();
        harness.Step(0.02);
        Journal order = {"First", "Actor", "Last", "After"};
        // A target that was switched on keeps its place from creation, so First is expected at the
        // front again even when it was enabled after the others had run.
        if (!c.callsNextFrame) std::erase(order, targetLabel);
        for (auto& label : order) label += std::string(".") + hook;
        EXPECT_EQ(Only(journal, hook), order) << what << ": the frame after";
      }
}

}  // namespace
}  // namespace cc
