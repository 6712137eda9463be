/*
 * Checks what object and component handles read as their targets are destroyed, copied, or
 * replaced by another scene or engine run. Destruction completes at the end of a frame, so the
 * tests step the harness between destroying something and expecting its handles to be empty.
 * Copying is checked on a small hierarchy whose handles point both inside and outside it. A static
 * handle that components claim in Awake covers scene changes and engine restarts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/engine_harness.h"
#include "platform/core/run_static.h"

namespace cc {
namespace {

struct Target : Component {
  int value = 0;
};

// A scene singleton that takes the shared place when created unless a live one holds it.
struct SceneSingleton : Component {
  static RunStatic<Ref<SceneSingleton>> instance;
  void Awake() override {
    // The handle tests false both when nothing was stored and when the stored component has been
    // destroyed, so a later instance can claim the place without the earlier one clearing it.
    if (!instance.Get()) instance = Ref<SceneSingleton>(this);
  }
};
RunStatic<Ref<SceneSingleton>> SceneSingleton::instance;

struct Row : Component {
  Ref<Target> label;          // inside the copied hierarchy: remapped
  Ref<Target> outside;        // outside it: kept
  Ref<GameObject> self;       // the row object itself: remapped
  // Handles inside a container follow the same rule as single fields, element by element.
  std::vector<Ref<Target>> cells;
};

TEST(EngineHandles, HandleReadsEmptyOnceItsTargetIsDestroyed) {
  EngineHarness harness;
  GameObject* object = GameObject::Create("T");
  Ref<Target> component = object->AddComponent<Target>();
  Ref<GameObject> owner = object;
  EXPECT_TRUE(component);
  Destroy(object);
  EXPECT_TRUE(component) << "destroy waits for the end of the frame";
  // From here on the raw object pointer dangles; only the handles may still be asked.
  harness.Step();
  EXPECT_FALSE(component);
  EXPECT_FALSE(owner);
  EXPECT_EQ(component.get(), nullptr);
}

TEST(EngineHandles, ReusedSlotDoesNotRevivePreviousHandles) {
  EngineHarness harness;
  Ref<GameObject> first = GameObject::Create("First");
  Destroy(first.get());
  // The destroy has to complete before Second is created, or the first slot would not yet be free
  // for reuse.
  harness.Step();
  GameObject* second = GameObject::Create("Second");
  EXPECT_FALSE(first);
  EXPECT_EQ(Ref<GameObject>(second)->name(), "Second");
}

TEST(EngineHandles, DestroyingAComponentLeavesItsObject) {
  EngineHarness harness;
  GameObject* object = GameObject::Create("T");
  Ref<Target> component = object->AddComponent<Target>();
  Destroy(component.get());
  harness.Step();
  EXPECT_FALSE(component);
  EXPECT_EQ(object->GetComponent<Target>(), nullptr);
  EXPECT_EQ(GameObject::Find("T"), object);
}

TEST(EngineHandles, SharedInstanceEmptiesWhenItsSceneIsUnloadedAndTheNextSceneTakesOver) {
  EngineHarness harness;
  harness.RegisterScene("One", [] { GameObject::Create("Manager")->AddComponent<SceneSingleton>(); });
  harness.RegisterScene("Two", [] { GameObject::Create("Manager")->AddComponent<SceneSingleton>(); });
  // Loading a scene without a singleton in between makes the emptied handle visible before scene
  // Two fills it again.
  harness.RegisterScene("Empty", [] {});
  harness.LoadScene("One");
  SceneSingleton* first = SceneSingleton::instance.Get().get();
  ASSERT_NE(first, nullptr);
  // Awake runs during AddComponent here and finds a live instance, so it leaves the handle alone.
  GameObject::Create("Second")->AddComponent<SceneSingleton>();
  EXPECT_EQ(SceneSingleton::instance.Get().get(), first) << "a live instance keeps its place";

  SceneManager::LoadScene("Empty");
  harness.Step();
  EXPECT_FALSE(SceneSingleton::instance.Get());
  SceneManager::LoadScene("Two");
  // The scene change is requested through SceneManager and is checked only after a frame has run.
  harness.Step();
  ASSERT_TRUE(SceneSingleton::instance.Get());
  EXPECT_NE(SceneSingleton::instance.Get().get(), first);
}

TEST(EngineHandles, SharedStateStartsFreshInEveryEngineRun) {
  {
    // The inner scope ends the first engine run before the next begins. The static itself lives
    // for the whole process, so the handle must be reset between runs and not by C++ lifetime.
    EngineHarness harness;
    SceneSingleton::instance = Ref<SceneSingleton>(GameObject::Create("M")->AddComponent<SceneSingleton>());
  }
  EngineHarness next;
  EXPECT_FALSE(SceneSingleton::instance.Get());
}

TEST(EngineHandles, CopiedHierarchyRemapsHandlesThatPointInsideIt) {
  EngineHarness harness;
  GameObject* outsideObject = GameObject::Create("Outside");
  Target* outside = outsideObject->AddComponent<Target>();

  GameObject* rowObject = GameObject::Create("Row");
  GameObject* labelObject = GameObject::Create("Label");
  labelObject->transform().SetParent(&rowObject->transform());
  labelObject->transform().setLocalPosition({1, 2, 3});
  Target* label = labelObject->AddComponent<Target>();
  label->value = 42;
  Row* row = rowObject->AddComponent<Row>();
  row->label = label;
  row->outside = outside;
  row->self = rowObject;
  // One target inside the copied hierarchy and one outside, so both rules are checked within the
  // same vector.
  row->cells = {label, outside};

  GameObject* container = GameObject::Create("Content");
  GameObject* copy = Instantiate(*rowObject, &container->transform());
  ASSERT_NE(copy, nullptr);
  // Only the root of the copy gets the "(Clone)" suffix; the child below keeps its plain name.
  EXPECT_EQ(copy->name(), "Row(Clone)");
  EXPECT_EQ(copy->transform().parent(), &container->transform());
  ASSERT_EQ(copy->transform().childCount(), 1);
  GameObject& copiedLabel = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedLabel.name(), "Label");
  EXPECT_EQ(copiedLabel.transform().localPosition(), Vector3(1, 2, 3));

  Row* copiedRow = copy->GetComponent<Row>();
  ASSERT_NE(copiedRow, nullptr);
  // The handle must lead to the label under the copy. The value 42 alone would not prove that,
  // since the original label holds it too.
  EXPECT_EQ(copiedRow->label.get(), copiedLabel.GetComponent<Target>());
  EXPECT_EQ(copiedRow->label->value, 42);
  EXPECT_EQ(copiedRow->outside.get(), outside);
  EXPECT_EQ(copiedRow->self.get(), copy);
  ASSERT_EQ(copiedRow->cells.size(), 2u);
  EXPECT_EQ(copiedRow->cells[0].get(), copiedLabel.GetComponent<Target>());
  EXPECT_EQ(copiedRow->cells[1].get(), outside);
  EXPECT_EQ(row->label.get(), label) << "the original keeps its own handles";
}

TEST(EngineHandles, CopyOfAnInactiveTemplateStaysInactiveAndWakesWhenShown) {
  EngineHarness harness;
  struct Waker : Component {
    int awakes = 0;
    void Awake() override { ++awakes; }
  };
  GameObject* templateRow = GameObject::Create("Template");
  // Deactivated before the component is added, because adding to an active object would run Awake
  // at once and the template would already be awake when copied.
  templateRow->SetActive(false);
  templateRow->AddComponent<Waker>();
  GameObject* copy = Instantiate(*templateRow);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->GetComponent<Waker>()->awakes, 0);
  // Awake runs inside SetActive, so the count is checked without stepping a frame.
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Waker>()->awakes, 1);
}

}  // namespace
}  // namespace cc
