// Installation settings files: the data folder's file overrides the installed one, and a file that
// cannot be read (hostile nesting, no object) is logged and ignored without touching any key.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/core/settings.h"
#include "platform/core/settings_file.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Each test writes a settings.json into a fresh temporary folder, starts an engine harness with
// that folder as its data directory, and reads the outcome through the static Settings calls and
// the harness's log. The file has to be in place before the harness is constructed, because the
// values are checked straight afterwards with no further load call. Refused files must leave the
// installed key in force and log an error that names the file.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

TEST(SettingsFile, UnreadableDataFolderFileIsIgnoredAndKeepsTheSaveKey) {
  // The reference key comes from a harness with default options, which is destroyed when the
  // lambda returns, before the loop starts its own.
  const std::string installedKey = [] {
    EngineHarness harness;
    return Settings::Text("save.cryptoKey");
  }();
  // In order: an array nested 200,000 deep, a well-formed array where an object is wanted, a
  // string cut off before its closing quote, and bytes that are not UTF-8.
  for (const std::string& text : {std::string(200000, '[') + std::string(200000, ']'), std::string("[1,2]"),
                                  std::string("{\"save.cryptoKey\": \"cut"), std::string("\xff\xfe")}) {
    // Only the first 20 characters go into the trace, or a failure would print 400,000 brackets.
    SCOPED_TRACE(text.substr(0, 20));
    test::TempDir dir;
    Write(dir / "settings.json", text);
    EngineOptions options = EngineHarness::DefaultOptions();
    options.dataDirectory = dir.path();
    EngineHarness harness(options);
    EXPECT_EQ(Settings::Text("save.cryptoKey"), installedKey);
    bool logged = false;
    for (const LogEntry& entry : harness.Logs())
      logged |= entry.level == LogLevel::Error &&
                entry.text.starts_with("Settings file " + (dir / "settings.json").string() +
                                       " is not a JSON object; its values are ignored");
    EXPECT_TRUE(logged);
  }
}

TEST(SettingsFile, DataFolderFileOverridesAndEmptyKeyFallsBackToTheBuiltInOne) {
  test::TempDir dir;
  Write(dir / "settings.json", R"({"analytics.apiKey":"", "custom.number": 5, "custom.text": "Привет"})");
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir.path();
  EngineHarness harness(options);
  EXPECT_EQ(Settings::Text("analytics.apiKey"), "");
  // Text returns the empty string the file gave, while TextOrBuiltIn treats empty as not set. A
  // key with neither a value nor a built-in, such as custom.unknown below, still comes back empty.
  EXPECT_EQ(Settings::TextOrBuiltIn("analytics.apiKey"), "c892c14b-11c4-4c0a-aae8-3ad3c71bf285");
  EXPECT_EQ(Settings::Text("custom.number"), "5");
  EXPECT_EQ(Settings::Text("custom.text"), "Привет");
  EXPECT_EQ(Settings::TextOrBuiltIn("custom.unknown"), "");
}

TEST(SettingsFile, AFifoOrAnOversizedFileInTheDataFolderIsRefusedWithoutWaitingOrFillingMemory) {
  const std::string installedKey = [] {
    EngineHarness harness;
    return Settings::Text("save.cryptoKey");
  }();
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  for (const Case& c : {
           // Opening a FIFO for reading normally blocks until a writer opens it, and none ever
           // does here, so a loader that simply opened the file would hang the test.
           Case{"fifo", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
                " is not a regular file; its values are ignored"},
           Case{"oversized",
                [](const std::filesystem::path& file) {
                  // Well-formed and 21 bytes over the limit, so size is the only ground for
                  // refusing it. Had it been read, the key would be a run of k and the comparison
                  // below would fail.
                  Write(file, "{\"save.cryptoKey\":\"" + std::string(kMaxSettingsFileBytes, 'k') + "\"}");
                },
                " is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes; its values are ignored"},
       }) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    c.make(dir / "settings.json");
    EngineOptions options = EngineHarness::DefaultOptions();
    options.dataDirectory = dir.path();
    EngineHarness harness(options);
    EXPECT_EQ(Settings::Text("save.cryptoKey"), installedKey);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Settings file " + (dir / "settings.json").string() + c.reason));
  }
}

}  // namespace
}  // namespace cc
