#include "platform/core/component_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

using component_memory::BlockPool;
using component_memory::kGrain;

std::uintptr_t At(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ComponentMemory, BlocksOfOneSizeLieSideBySideAndOtherSizesApart) {
  BlockPool pool;
  std::vector<void*> small, large;
  for (int i = 0; i < 100; ++i) {  // made in turn, as a scene's objects bring their components
    small.push_back(pool.Allocate(100));
    large.push_back(pool.Allocate(300));
  }
  for (std::size_t i = 1; i < small.size(); ++i) {
    // Within a slab the next block follows at once; a new slab may start anywhere.
    if (At(small[i]) != At(small[i - 1]) + 112) {
      EXPECT_EQ(i % (65536 / 112), 0u) << i;
    }
    if (At(large[i]) != At(large[i - 1]) + 304) {
      EXPECT_EQ(i % (65536 / 304), 0u) << i;
    }
  }
  std::set<std::uintptr_t> distinct;
  for (void* p : small) distinct.insert(At(p));
  for (void* p : large) distinct.insert(At(p));
  EXPECT_EQ(distinct.size(), 200u);
  for (void* p : small) EXPECT_EQ(At(p) % kGrain, 0u);
  EXPECT_EQ(pool.inUse(), 200u);
  for (void* p : small) pool.Free(p, 100);
  for (void* p : large) pool.Free(p, 300);
  EXPECT_EQ(pool.inUse(), 0u);
}

TEST(ComponentMemory, FreedBlocksServeTheirOwnSizeClassAgain) {
  BlockPool pool;
  void* a = pool.Allocate(40);  // class of 48 bytes
  (void)pool.Allocate(48);
  pool.Free(a, 40);
  void* other = pool.Allocate(64);  // another class: not the freed block
  EXPECT_NE(other, a);
  EXPECT_EQ(pool.Allocate(33), a);  // same class
  // More than a slab of one class: every block its own, never overlapping.
  std::set<std::uintptr_t> seen;
  for (int i = 0; i < 3000; ++i) EXPECT_TRUE(seen.insert(At(pool.Allocate(1000))).second);
}

// Components of every size reach their objects and go with them, through the engine.
struct Tiny final : Component {
  int value = 1;
};
struct Big final : Component {
  char payload[4000] = {};
};
struct alignas(64) Aligned final : Component {
  float lane[16] = {};
};

TEST(ComponentMemory, ComponentsOfAnySizeAndAlignmentLiveAndGo) {
  EngineHarness harness;
  GameObject* object = GameObject::Create("Holder");
  auto* tiny = object->AddComponent<Tiny>();
  auto* big = object->AddComponent<Big>();
  auto* aligned = object->AddComponent<Aligned>();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  tiny->value = 7;
  big->payload[3999] = 'x';
  harness.Step();
  EXPECT_EQ(object->GetComponent<Tiny>()->value, 7);
  EXPECT_EQ(object->GetComponent<Big>()->payload[3999], 'x');
  Destroy(object);
  harness.Step();
  EXPECT_EQ(FindObjectsOfType<Tiny>().size(), 0u);
}

}  // namespace
}  // namespace cc
