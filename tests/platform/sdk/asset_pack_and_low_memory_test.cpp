// The asset pack service reads the state of data packs from the content folder, and the
// low-memory monitor raises its notification when available memory falls under the threshold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/sdk/asset_pack_service.h"
#include "platform/sdk/low_memory_notification.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Looks up pack states directly on temporary folders, then through the asynchronous request, whose
// callback arrives while the harness steps frames. The memory tests replace the monitor's reader
// with a lambda over a local variable, so assigning that variable changes what the next poll sees.
// A listener counts the notifications, which shows when the monitor raises, stays quiet and
// becomes ready to raise again.
TEST(AssetPackService, PackStatesAreReadFromTheContentFolder) {
  test::TempDir content;
  std::filesystem::create_directories(content / "strings");
  std::ofstream(content / "strings" / "ru.json") << "{}";
  std::filesystem::create_directories(content / "broken");
  // The link's target does not exist, so the pack folder is there but its content cannot be read.
  // That fails 'broken' and also the whole content folder around it.
  std::filesystem::create_symlink(content / "nowhere", content / "broken" / "cars.json");
  std::ofstream(content / "plainfile") << "x";
  const auto root = content.path();
  const std::string rootName = root.filename().string();
  struct Case {
    std::string pack;
    AssetPackStatus status;
  };
  // A pack is given by name, not by path: '../' plus the root's name leads back to the same folder
  // and is still Unknown. A plain file counts as Failed rather than NotInstalled, since something
  // is there under that name.
  for (const Case& c : std::vector<Case>{{"strings", AssetPackStatus::Completed},
                                         {rootName, AssetPackStatus::Failed},  // holds the broken pack
                                         {"missing", AssetPackStatus::NotInstalled},
                                         {"broken", AssetPackStatus::Failed},
                                         {"plainfile", AssetPackStatus::Failed},
                                         {"../" + rootName, AssetPackStatus::Unknown},
                                         {"", AssetPackStatus::Unknown}})
    EXPECT_EQ(AssetPackService::ReadStatus(root, c.pack), c.status) << "'" << c.pack << "'";

  test::TempDir clean;
  std::ofstream(clean / "cars.json") << "[]";
  // Appending an empty path adds a trailing separator, and filename() of such a path is empty. The
  // root's own name has to be recognised all the same.
  EXPECT_EQ(AssetPackService::ReadStatus(clean.path() / "", clean.path().filename().string()),
            AssetPackStatus::Completed)
      << "the pack named like the content folder is the whole folder";
}

TEST(AssetPackService, TheAnswerComesOnTheMainThreadInALaterFrame) {
  test::TempDir content;
  std::filesystem::create_directories(content / "strings");
  EngineOptions options = EngineHarness::DefaultOptions();
  options.contentDirectory = content.path();
  EngineHarness h(options);
  std::vector<AssetPackState> answer;
  bool answered = false;
  AssetPackService::GetAssetPackStateAsync({"strings", "music"}, [&](std::vector<AssetPackState> states) {
    answer = std::move(states);
    answered = true;
  });
  EXPECT_FALSE(answered);
  h.StepFrames(2);
  ASSERT_TRUE(answered);
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_EQ(answer[0].name, "strings");
  EXPECT_EQ(answer[0].status, AssetPackStatus::Completed);
  EXPECT_EQ(ToString(answer[1].status), "NotInstalled");
}

TEST(LowMemoryMonitor, RaisesOnceWhenMemoryFallsUnderTheThresholdAndAgainAfterItRecovered) {
  EngineOptions options = EngineHarness::DefaultOptions();
  // With one poll a second, each stretch of two or three seconds below spans more than one poll,
  // so a notification repeated on each poll would show in the count.
  options.settingOverrides = {{"memory.lowThresholdMegabytes", "100"}, {"memory.pollSeconds", "1"}};
  EngineHarness h(options);
  std::optional<std::uint64_t> available = 500ull << 20;
  h.engine().System<LowMemoryMonitor>().setReader([&] { return available; });
  int raised = 0;
  const auto token = LowMemoryNotification::AddListener([&] { ++raised; });
  h.StepSeconds(3);
  EXPECT_EQ(raised, 0);
  available = 50ull << 20;
  h.StepSeconds(3);
  EXPECT_EQ(raised, 1) << "once while memory stays low";
  available = std::nullopt;  // unreadable: nothing changes
  h.StepSeconds(2);
  // 300 MB lies above the threshold of 100 and makes the monitor ready again; the fall to 10 MB
  // then brings the second notification.
  available = 300ull << 20;
  h.StepSeconds(2);
  available = 10ull << 20;
  h.StepSeconds(2);
  EXPECT_EQ(raised, 2);
  LowMemoryNotification::RemoveListener(token);
  LowMemoryNotification::Raise();
  EXPECT_EQ(raised, 2);
}

TEST(LowMemoryMonitor, ReadsTheMachinesAvailableMemory) {
  const auto available = LowMemoryMonitor::ReadAvailableMemory();
  ASSERT_TRUE(available.has_value());
  EXPECT_GT(*available, 0u);
}

}  // namespace
}  // namespace cc
