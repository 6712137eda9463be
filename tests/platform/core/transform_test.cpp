// World poses derived through the parents, the change stamps the physics reads, and the moves of
// watched Transforms that the engine lists for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rotations in float leave small rounding errors, so poses are compared within 1e-4 a coordinate.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

GameObject* Child(const char* name, GameObject* parent) {
  GameObject* child = GameObject::Create(name);
  // `false` leaves the local pose alone, so a new child sits at its parent's origin until a test
  // moves it.
  child->transform().SetParent(&parent->transform(), false);
  return child;
}

TEST(TransformTest, AChildThreeDeepTakesItsWorldPoseFromEveryParent) {
  EngineHarness harness;
  GameObject* root = GameObject::Create("Root");
  root->transform().setLocalPosition({10, 0, 0});
  root->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));  // +x turns to -z
  root->transform().setLocalScale({2, 2, 2});
  GameObject* middle = Child("Middle", root);
  // In the world: (1, 0, 0) scaled by 2 and turned to -z is (0, 0, -2), and with the root's (10,
  // 0, 0) that gives (10, 0, -2).
  middle->transform().setLocalPosition({1, 0, 0});
  middle->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
  GameObject* leaf = Child("Leaf", middle);
  // Middle's turn takes (0, 0, 1) to (1, 0, 0), which with its own (1, 0, 0) makes (2, 0, 0) under
  // the root; scaled and turned, that is (0, 0, -4) from the root.
  leaf->transform().setLocalPosition({0, 0, 1});
  leaf->transform().setLocalScale({1, 3, 1});
  Transform& t = leaf->transform();

  ExpectNear(middle->transform().position(), {10, 0, -2}, "middle");
  ExpectNear(t.position(), {10, 0, -4}, "leaf");
  ExpectNear(t.forward(), {0, 0, -1}, "turned twice: facing back");
  ExpectNear(t.lossyScale(), {2, 6, 2}, "scales multiply");
  // Scale first, then turn, then move: (1, 1, 0) becomes (2, 6, 0), half a turn makes it (-2, 6,
  // 0), and from the leaf at (10, 0, -4) it lands at (8, 6, -4).
  ExpectNear(t.TransformPoint({1, 1, 0}), {8, 6, -4}, "a local point");
  ExpectNear(t.InverseTransformPoint({8, 6, -4}), {1, 1, 0}, "and back");
  t.setPosition({0, 5, 0});
  ExpectNear(t.position(), {0, 5, 0}, "set in the world");
  // Worked backwards from middle: (0, 5, 0) less (10, 0, -2) is (-10, 5, 2), turned back (10, 5,
  // -2), halved (5, 2.5, -1). The leaf's own scale plays no part.
  ExpectNear(t.localPosition(), {5, 2.5f, -1}, "kept under the parents");
}

TEST(TransformTest, TheChangeStampRisesWithAMoveOfAnAncestorOrANewParentOnly) {
  EngineHarness harness;
  GameObject* car = GameObject::Create("Car");
  GameObject* body = Child("Body", car);
  GameObject* wheel = Child("Wheel", body);
  GameObject* other = GameObject::Create("Other");
  auto stamp = [](GameObject* object) { return object->transform().changeStamp(); };

  // A stamp has meaning against an earlier one of the same object, so `before` is read again for
  // whichever object the next step looks at.
  auto before = stamp(wheel);
  car->transform().setPosition({1, 0, 0});
  EXPECT_GT(stamp(wheel), before) << "the grandparent moved";
  before = stamp(car);
  const auto otherBefore = stamp(other);
  wheel->transform().setLocalRotation(Quaternion::Euler(30, 0, 0));
  EXPECT_EQ(stamp(car), before) << "a child's move leaves its parents";
  EXPECT_EQ(stamp(other), otherBefore);
  before = stamp(wheel);
  wheel->transform().SetParent(&other->transform());
  EXPECT_GT(stamp(wheel), before) << "a new parent";
  before = stamp(wheel);
  car->transform().setPosition({2, 0, 0});
  EXPECT_EQ(stamp(wheel), before) << "its old parents no longer carry it";
}

// Read at a root, the subtree stamp says whether anything below it moved, left or was switched.
TEST(TransformTest, TheSubtreeStampOfARootRisesWithEveryChangeBelowItAndNoOther) {
  EngineHarness harness;
  GameObject* city = GameObject::Create("City");
  GameObject* block = Child("Block", city);
  GameObject* house = Child("House", block);
  auto* wall = house->AddComponent<Component>();
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  GameObject* stranger = Child("Stranger", elsewhere);
  auto stamp = [&] { return city->transform().subtreeChangeStamp(); };

  // The changes are applied in order to one tree and build on each other: the fourth does nothing
  // because the third has already switched the wall off, and the seventh goes unseen because the
  // sixth took the house out. `seen` says whether the stamp must differ.
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool seen;
  };
  const Change changes[] = {
      {"a house two levels down moved", [&] { house->transform().setLocalPosition({0, 0, 5}); }, true},
      {"the root itself turned", [&] { city->transform().setRotation(Quaternion::Euler(0, 90, 0)); }, true},
      {"a component below switched off", [&] { wall->setEnabled(false); }, true},
      {"switched to the state it has", [&] { wall->setEnabled(false); }, false},
      {"an object of another root moved", [&] { stranger->transform().setLocalPosition({1, 0, 0}); }, false},
      {"a house taken out", [&] { house->transform().SetParent(nullptr); }, true},
      {"the house, taken out, moved", [&] { house->transform().setPosition({9, 0, 0}); }, false},
      {"an object put in", [&] { stranger->transform().SetParent(&block->transform()); }, true},
  };
  for (const Change& change : changes) {
    const auto before = stamp();
    change.apply();
    EXPECT_EQ(stamp() != before, change.seen) << change.what;
  }
}

TEST(TransformTest, AWatchedTransformIsListedOnceWhenItOrAnAncestorMoves) {
  EngineHarness harness;
  Engine& engine = harness.engine();
  GameObject* street = GameObject::Create("Street");
  GameObject* sign = Child("Sign", street);
  GameObject* lamp = Child("Lamp", street);  // not watched
  GameObject* yard = GameObject::Create("Yard");
  sign->transform().AddWatch();
  std::vector<GameObject*> moved;
  // The list is handed over and emptied in the engine, so a second take without a move in between
  // must come back empty.
  auto take = [&] {
    engine.TakeMovedWatched(moved);
    return moved;
  };

  // Three moves reach the sign, two of them through its parent, yet it appears once; the lamp also
  // moves but has no watch.
  street->transform().setPosition({0, 0, 5});
  street->transform().setPosition({0, 0, 6});
  sign->transform().setLocalPosition({1, 0, 0});
  lamp->transform().setLocalPosition({2, 0, 0});
  EXPECT_THAT(take(), ElementsAre(sign)) << "once until taken";
  EXPECT_THAT(take(), IsEmpty());

  sign->transform().SetParent(&yard->transform());
  EXPECT_THAT(take(), ElementsAre(sign)) << "a new parent is a move";
  street->transform().setPosition({0, 0, 7});
  EXPECT_THAT(take(), IsEmpty()) << "its old parent took its watch away with it";
  yard->transform().setPosition({3, 0, 0});
  EXPECT_THAT(take(), ElementsAre(sign)) << "the new parent carries it";

  // The sign is already listed when it is destroyed, so the entry must be dropped and not handed
  // out as a dangling pointer.
  yard->transform().setPosition({4, 0, 0});
  Destroy(sign);
  harness.Step();
  EXPECT_THAT(take(), IsEmpty()) << "a destroyed object is left out";

  lamp->transform().AddWatch();
  lamp->transform().RemoveWatch();
  street->transform().setPosition({0, 0, 8});
  EXPECT_THAT(take(), IsEmpty()) << "the watch was taken off";
}

}  // namespace
}  // namespace cc
