// Events raised while their listeners come and go: a listener added during a raise waits for the
// next one, a removed one is not called again, and an owned listener whose owner is destroyed in
// the middle of a raise (a scene loaded from a button) is neither called nor kept. One heard only
// while its owner is enabled is passed over while it is off, hears again once on, and leaves with
// its owner; one heard once leaves before it is called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/core/engine.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

TEST(OwnedSubscription, ListenersAddedOrRemovedDuringARaiseTakeEffectAsTheyAreMade) {
  Event<int> event;
  std::vector<std::string> calls;
  Event<int>::Token second = 0, self = 0;
  bool added = false;
  event.Add([&](int) {
    calls.push_back("first");
    if (!added) {
      added = true;
      event.Add([&](int) { calls.push_back("added"); });
    }
    event.Remove(second);
  });
  second = event.Add([&](int) { calls.push_back("second"); });
  // Removes itself while it runs; its captures must stay readable to the end of the call.
  self = event.Add([&, text = std::string("removes itself")](int) {
    event.Remove(self);
    calls.push_back(text);
  });
  event.Add([&](int value) {
    calls.push_back("last");
    if (value == 1) event.Invoke(2);  // a raise inside a raise sees the same list
  });

  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "removes itself", "last", "first", "last", "added"}));
  calls.clear();
  event.Invoke(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "added"}));
  EXPECT_EQ(event.Count(), 3u);
}

struct Hearer : Component {
  Event<>* event = nullptr;
  std::vector<std::string>* heard = nullptr;
  EngineHarness* loadsSceneB = nullptr;  // set on the one that leaves the scene when it hears
  void Awake() override { event->AddListener(this, &Hearer::Hear); }
  void Hear() {
    // Read before the load: it destroys this component.
    std::vector<std::string>* out = heard;
    EngineHarness* harness = loadsSceneB;
    out->push_back(gameObject().name());
    if (harness != nullptr) harness->LoadScene("B");
  }
};

TEST(OwnedSubscription, OwnersDestroyedByASceneLoadDuringARaiseAreNotCalledAndLeaveTheList) {
  struct Case {
    const char* loader;  // which listener of scene A loads scene B
    std::vector<std::string> heard;
  };
  for (const Case& c : {Case{"A1", {"Keeper", "A1", "Late"}}, Case{"A2", {"Keeper", "A1", "A2", "Late"}}}) {
    Event<> event;  // run-lived, as the locale change is
    std::vector<std::string> heard;
    EngineHarness h;
    auto hearer = [&](const char* name) {
      return [&, name](Hearer& hearer) {
        hearer.event = &event;
        hearer.heard = &heard;
        if (std::string(name) == c.loader) hearer.loadsSceneB = &h;
      };
    };
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(*keeper);
    keeper->AddComponent<Hearer>(hearer("Keeper"));
    h.RegisterScene("A", [&] {
      for (const char* name : {"A1", "A2", "A3"}) GameObject::Create(name)->AddComponent<Hearer>(hearer(name));
    });
    h.RegisterScene("B", [] {});
    ASSERT_TRUE(h.LoadScene("A"));
    // A listener that outlives scene A, added after A's.
    GameObject* late = GameObject::Create("Late");
    DontDestroyOnLoad(*late);
    late->AddComponent<Hearer>(hearer("Late"));
    ASSERT_EQ(event.Count(), 5u);

    event.Invoke();
    EXPECT_EQ(heard, c.heard) << c.loader << " loads scene B";
    EXPECT_EQ(event.Count(), 2u) << c.loader;
    heard.clear();
    event.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"Keeper", "Late"})) << c.loader;
  }
}

TEST(OwnedSubscription, AnOwnerAddedDuringARaiseIsCalledFromTheNextAndAnEventMayGoFirst) {
  std::vector<std::string> heard;
  EngineHarness h;
  {
    Event<> event;
    event.Add([&] {
      if (GameObject::Find("Joiner") != nullptr) return;
      GameObject::Create("Joiner")->AddComponent<Hearer>([&](Hearer& hearer) {
        hearer.event = &event;
        hearer.heard = &heard;
      });
    });
    event.Invoke();
    EXPECT_TRUE(heard.empty()) << "a listener added during a raise waits for the next";
    event.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"Joiner"}));
  }
  // The event is gone before its listener's owner: destroying the owner is no problem.
  Destroy(GameObject::Find("Joiner"));
  h.Step();
  EXPECT_EQ(GameObject::Find("Joiner"), nullptr);
}

struct EnabledHearer : Component {
  Event<int>* event = nullptr;
  std::vector<int> heard;
  void Awake() override { event->AddListenerWhileEnabled(this, &EnabledHearer::Hear); }
  void Hear(int value) { heard.push_back(value); }
};

TEST(OwnedSubscription, AListenerWhileEnabledIsPassedOverWhileItsOwnerIsOffAndLeavesWithIt) {
  EngineHarness h;
  Event<int> event;
  GameObject* object = GameObject::Create("Hearer");
  auto* hearer = object->AddComponent<EnabledHearer>([&](EnabledHearer& made) { made.event = &event; });
  event.Invoke(1);
  hearer->setEnabled(false);
  event.Invoke(2);
  hearer->setEnabled(true);
  event.Invoke(3);
  object->SetActive(false);  // its object off is as good as the component off
  event.Invoke(4);
  object->SetActive(true);
  event.Invoke(5);
  EXPECT_EQ(hearer->heard, (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(event.Count(), 1u) << "listed once, however often it was switched";

  Destroy(*object);
  h.Step();
  EXPECT_EQ(event.Count(), 0u) << "gone with its owner";
  event.Invoke(6);
}

TEST(OwnedSubscription, AListenerHeardOnceLeavesBeforeItIsCalledEvenWhenItRaisesAgain) {
  Event<> event;
  int once = 0, always = 0;
  event.AddOnce([&] {
    ++once;
    event.Invoke();  // the raise inside does not reach it again
  });
  event.Add([&] { ++always; });
  event.Invoke();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 2);
  EXPECT_EQ(event.Count(), 1u);
  event.Invoke();
  EXPECT_EQ(once, 1);
}

}  // namespace
}  // namespace cc
