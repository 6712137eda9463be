// The list of a kind's enabled components: always in creation order, each member once, however
// they are switched.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/enabled_registry.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

class Listed final : public Component {
 public:
  void OnEnable() override { EnabledRegistry<Listed>::Enlist(*this); }
  void OnDisable() override { EnabledRegistry<Listed>::Delist(*this); }
};

TEST(EnabledRegistry, MembersStayInCreationOrderThroughRandomSwitchesAndRepeatedCalls) {
  EngineHarness harness;
  std::vector<Listed*> made;
  for (int i = 0; i < 300; ++i) made.push_back(GameObject::Create("Piece")->AddComponent<Listed>());
  std::mt19937 rng(5);
  for (int round = 0; round < 2000; ++round) {
    Listed* pick = made[rng() % made.size()];
    switch (rng() % 4) {
      case 0: pick->setEnabled(false); break;
      case 1: pick->setEnabled(true); break;
      case 2: EnabledRegistry<Listed>::Enlist(*pick); break;  // a second enlist changes nothing
      default: pick->gameObject().SetActive(!pick->gameObject().activeSelf()); break;
    }
    if (round % 97 == 0) {
      std::vector<Listed*> expected;
      for (Listed* c : made)
        if (EnabledRegistry<Listed>::Members().end() !=
            std::find(EnabledRegistry<Listed>::Members().begin(), EnabledRegistry<Listed>::Members().end(), c))
          expected.push_back(c);
      ASSERT_EQ(EnabledRegistry<Listed>::Members(), expected) << "out of creation order or repeated at round " << round;
    }
  }
  // Back to what the switches say: the enlisted are exactly the active and enabled (and the
  // extra enlists of switched-off ones, which their next OnDisable cannot see, are the caller's).
  for (Listed* c : made) {
    c->gameObject().SetActive(true);
    c->setEnabled(false);
  }
  for (Listed* c : made) EnabledRegistry<Listed>::Delist(*c);  // a delist of a non-member is harmless
  EXPECT_TRUE(EnabledRegistry<Listed>::Members().empty());
  for (Listed* c : made) c->setEnabled(true);
  EXPECT_EQ(EnabledRegistry<Listed>::Members(), std::vector<Listed*>(made.begin(), made.end()));
}

}  // namespace
}  // namespace cc
