// The hashed cell index gives back exactly what was added under a key, in the order it was added.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/physics/cell_index.h"

namespace cc::physics_detail {
namespace {

TEST(CellIndexTest, EachKeyGivesWhatWasAddedUnderItInOrderAndEveryValueOnceMore) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> cell(-40, 40);
  for (int count : {0, 1, 63, 64, 65, 700}) {
    CellIndex<int> index;
    std::map<std::int64_t, std::vector<int>> expected;
    for (int value = 0; value < count; ++value) {
      // Far-apart and negative cells too, packed as the physics packs them.
      const std::int64_t key = (static_cast<std::int64_t>(cell(random) * 1000) << 32) ^ (cell(random) & 0xffffffff);
      index.Add(key, value);
      expected[key].push_back(value);
    }
    index.Finish();
    for (const auto& [key, values] : expected) {
      std::vector<int> found;
      index.ForEachIn(key, [&](int value) { found.push_back(value); });
      EXPECT_EQ(found, values) << "key " << key << " of " << count;
    }
    int absent = 0;
    index.ForEachIn(std::int64_t{1} << 60, [&](int) { ++absent; });
    EXPECT_EQ(absent, 0);
    int all = 0;
    index.ForEachValue([&](int) { ++all; });
    EXPECT_EQ(all, count);
    index.Clear();
    index.Finish();
    all = 0;
    index.ForEachValue([&](int) { ++all; });
    EXPECT_EQ(all, 0) << "cleared";
  }
}

}  // namespace
}  // namespace cc::physics_detail
