// Every engine run has a preferences store: on disk with a data directory, in memory without.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "platform/storage/preferences_system.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// The inner block ends the first run, so the checks after it see what shutdown left behind. The
// second harness is a new run and must not find the 5 saved in the first.
TEST(PreferencesSystem, RunWithoutDataDirectoryKeepsPreferencesInMemoryForThatRunOnly) {
  {
    EngineHarness harness;
    ASSERT_NE(PlayerPrefs::Bound(), nullptr);
    EXPECT_TRUE(harness.engine().System<PreferencesSystem>().inMemory());
    PlayerPrefs::SetInt("Money", 5);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 5);
  }
  EXPECT_EQ(PlayerPrefs::Bound(), nullptr) << "unbound at shutdown";
  EngineHarness harness;
  EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
}

TEST(PreferencesSystem, DataDirectoryStoreIsFlushedAtShutdownAndReopened) {
  test::TempDir dir;
  EngineOptions options = EngineHarness::DefaultOptions();
  // The folder does not exist yet, so opening the store has to create it.
  options.dataDirectory = dir.path() / "nested";
  {
    EngineHarness harness(options);
    EXPECT_FALSE(harness.engine().System<PreferencesSystem>().inMemory());
    // Nothing calls Save here, so the second run can find the name only if shutdown wrote it.
    PlayerPrefs::SetString("PlayerNickname", "Шофёр");  // never flushed by hand
  }
  EXPECT_TRUE(std::filesystem::exists(options.dataDirectory / "preferences.sqlite"));
  EngineHarness harness(options);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerNickname"), "Шофёр");
}

TEST(PreferencesSystem, UnreadableFileIsLeftAloneAndTheRunUsesMemory) {
  test::TempDir dir;
  {
    std::ofstream garbage(dir / "preferences.sqlite", std::ios::binary);
    // A run of 'x' bytes has no SQLite header, so the file cannot be opened as a database.
    garbage << std::string(4096, 'x');
  }
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir.path();
  {
    EngineHarness harness(options);
    EXPECT_TRUE(harness.engine().System<PreferencesSystem>().inMemory());
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_FALSE(harness.Logs().empty());
    EXPECT_EQ(harness.Logs().front().level, LogLevel::Error);
    PlayerPrefs::SetInt("Money", 1);
  }
  // Read back after the run has ended, so a write of the in-memory Money to this path at shutdown
  // would show up too.
  std::ifstream kept(dir / "preferences.sqlite", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, std::string(4096, 'x'));
}

}  // namespace
}  // namespace cc
