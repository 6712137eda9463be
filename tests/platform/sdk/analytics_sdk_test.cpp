// The analytics SDK: activation, buffering, the upload schedule and the local event log.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "platform/sdk/analytics_sdk.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Drives the static AnalyticsSdk interface through an EngineHarness and checks when events leave
// the buffer, where they go and in what form. ReportEvent puts an event in the buffer;
// SendEventsBuffer or the sixty-second schedule then moves it to UploadedLines in memory or, when
// the options name a data directory, to events.jsonl in it. Nothing is uploaded until Activate has
// accepted a key, so the upload tests activate before they flush. Where the log is checked after
// shutdown, an inner scope ends the harness first.
constexpr const char* kKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

// An unterminated tail counts as a line too, so a torn write shows up in the count. A missing file
// gives an empty list.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsSdk, OnlyCanonicalLowerCaseUuidsAreKeys) {
  EXPECT_TRUE(AnalyticsSdk::IsCanonicalUuid(kKey));
  // Each entry breaks the form in its own way: empty, upper case, no hyphens, one digit short, one
  // digit too many, a plus for the third hyphen, a g among the hex digits, and braces.
  for (const char* bad : {"", "0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5bd9cb469fa16570867728950e",
                          "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
                          "0f8fad5b-d9cb-469f+a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950g",
                          "{0f8fad5b-d9cb-469f-a165-70867728950}"})
    EXPECT_FALSE(AnalyticsSdk::IsCanonicalUuid(bad)) << bad;
}

TEST(AnalyticsSdk, MalformedKeyLeavesItInactiveAndEventsWaitForActivation) {
  EngineHarness harness;
  AnalyticsSdk::ReportEvent("early", R"({"a":"1"})");
  EXPECT_FALSE(AnalyticsSdk::Activate(AnalyticsConfig("NOT-A-KEY")));
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "[AnalyticsSdk] activation refused: the API key is not a UUID in canonical form"));
  EXPECT_FALSE(AnalyticsSdk::IsActive());
  AnalyticsSdk::SendEventsBuffer();
  // Two whole upload periods pass, so a schedule that ran without activation would be caught here.
  harness.StepSeconds(120);
  EXPECT_TRUE(AnalyticsSdk::UploadedLines().empty());
  EXPECT_EQ(AnalyticsSdk::BufferedCount(), 1u);

  // The refused key did not use up the one activation a run allows: this call succeeds, and only
  // the next is turned down.
  ASSERT_TRUE(AnalyticsSdk::Activate(AnalyticsConfig(kKey)));
  EXPECT_FALSE(AnalyticsSdk::Activate(AnalyticsConfig(kKey))) << "once per run";
  AnalyticsSdk::SendEventsBuffer();
  EXPECT_EQ(AnalyticsSdk::UploadedLines(),
            std::vector<std::string>{R"({"time":"2026-01-01T00:00:00.000Z","name":"early","parameters":{"a":"1"}})"});
  EXPECT_EQ(AnalyticsSdk::BufferedCount(), 0u);
}

TEST(AnalyticsSdk, BufferIsUploadedEverySixtySecondsOfRealTime) {
  EngineHarness harness;
  harness.SetTimeScale(0);  // real time runs on while the game is paused
  ASSERT_TRUE(AnalyticsSdk::Activate(AnalyticsConfig(kKey)));
  // The 89 milliseconds check the padding: the stamp must end in .089Z, not .89Z.
  harness.SetUtcNow(EngineHarness::Utc(2026, 3, 4, 5, 6, 7) + std::chrono::milliseconds(89));
  AnalyticsSdk::ReportEvent("order_started", "{}");
  // Activation came just before, so 59 seconds fall short of the period and one more completes it.
  // A shorter period fails the first check, a longer one the second.
  harness.StepSeconds(59, 0.5);
  EXPECT_TRUE(AnalyticsSdk::UploadedLines().empty());
  harness.StepSeconds(1, 0.5);
  EXPECT_EQ(AnalyticsSdk::UploadedLines(),
            std::vector<std::string>{R"({"time":"2026-03-04T05:06:07.089Z","name":"order_started","parameters":{}})"});
}

TEST(AnalyticsSdk, ParametersThatAreNoJsonObjectAreRefused) {
  EngineHarness harness;
  // The array and the quoted text are valid JSON but not objects; the empty text and the cut-off
  // object do not parse. Each is refused on reporting, before any activation, and logs its own
  // error, hence 4.
  for (const char* bad : {"", "[1]", "{\"a\":", "\"text\""}) AnalyticsSdk::ReportEvent("bad", bad);
  EXPECT_EQ(AnalyticsSdk::BufferedCount(), 0u);
  EXPECT_EQ(harness.CountLog("[AnalyticsSdk] event 'bad' dropped: its parameters are not a JSON object"), 4);
}

TEST(AnalyticsSdk, EventLogInTheDataDirectoryGetsUploadsAndTheRestAtShutdown) {
  test::TempDir dir;
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir.path();
  const auto log = dir / "events.jsonl";
  {
    EngineHarness harness(options);
    AnalyticsSdk::Activate(AnalyticsConfig(kKey));
    AnalyticsSdk::ReportEvent("car_purchased", R"({"name":"Матиз"})");
    AnalyticsSdk::SendEventsBuffer();
    EXPECT_EQ(ReadLines(log).size(), 1u);
    EXPECT_TRUE(AnalyticsSdk::UploadedLines().empty()) << "written to disk, not kept in memory";
    // Still buffered when the scope closes, so only the harness's shutdown can bring it to the
    // file.
    AnalyticsSdk::ReportEvent("garage_exit", R"({"time":"3"})");
  }
  {
    EngineHarness harness(options);
    // Without activation, shutdown must not write this event: the log still holds just the two
    // lines from the first run.
    AnalyticsSdk::ReportEvent("never_activated", "{}");
  }
  EXPECT_EQ(ReadLines(log),
            (std::vector<std::string>{
                R"({"time":"2026-01-01T00:00:00.000Z","name":"car_purchased","parameters":{"name":"Матиз"}})",
                R"({"time":"2026-01-01T00:00:00.000Z","name":"garage_exit","parameters":{"time":"3"}})"}));
}

TEST(AnalyticsSdk, AnEventAfterALineCutShortStartsALineOfItsOwnAndAFifoLogIsNotWaitedOn) {
  test::TempDir dir;
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir.path();
  const auto log = dir / "events.jsonl";
  // The temporary stream closes at the end of this statement, so the fragment is on disk before
  // the SDK opens the log. It has no newline; a plain append would join the new event to it and
  // leave one line instead of two.
  std::ofstream(log) << R"({"time":"2025-12-31T23:59:59.000Z","name":"order_started","param)";  // a crash mid-line
  {
    EngineHarness harness(options);
    AnalyticsSdk::Activate(AnalyticsConfig(kKey));
    AnalyticsSdk::ReportEvent("garage_exit", R"({"time":"3"})");
    AnalyticsSdk::SendEventsBuffer();
  }
  const auto lines = ReadLines(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], R"({"time":"2026-01-01T00:00:00.000Z","name":"garage_exit","parameters":{"time":"3"}})");

  // mkfifo fails when the path already exists.
  std::filesystem::remove(log);
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);  // nothing ever reads it: opening it to write would wait
  EngineHarness harness(options);
  AnalyticsSdk::Activate(AnalyticsConfig(kKey));
  AnalyticsSdk::ReportEvent("garage_exit", R"({"time":"4"})");
  AnalyticsSdk::SendEventsBuffer();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "[AnalyticsSdk] the event log " + log.string() +
                                                  " is not a regular file; events stay buffered"));
}

TEST(AnalyticsSdk, RefusedKeyCapsTheWaitingEventsAndSaysSoOnce) {
  EngineHarness harness;
  EXPECT_FALSE(AnalyticsSdk::Activate(AnalyticsConfig("refused")));
  // The last 50 reports find the buffer full, yet they must leave one warning between them, not
  // 50.
  for (std::size_t i = 0; i < AnalyticsSdk::kMaxBufferedEvents + 50; ++i) AnalyticsSdk::ReportEvent("order_started", "{}");
  EXPECT_EQ(AnalyticsSdk::BufferedCount(), AnalyticsSdk::kMaxBufferedEvents);
  int warnings = 0;
  for (const LogEntry& entry : harness.Logs())
    warnings += entry.level == LogLevel::Warning && entry.text.starts_with("[AnalyticsSdk] the event buffer is full (");
  EXPECT_EQ(warnings, 1);
}

// The file size limit makes the event log's writes fail part way, as a full disk would.
TEST(AnalyticsSdk, PartlyFailedUploadWritesWholeLinesAndNeverWritesOneTwice) {
  test::TempDir dir;
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir.path();
  std::vector<std::string> uploaded;
  {
    EngineHarness harness(options);
    ASSERT_TRUE(AnalyticsSdk::Activate(AnalyticsConfig(kKey)));
    for (int i = 0; i < 3; ++i) AnalyticsSdk::ReportEvent("e" + std::to_string(i), "{}");
    // The extra byte is the newline. A line takes 64 bytes, the same for e0, e1 and e2, so the
    // limit below is 96.
    const std::size_t lineSize = std::string(R"({"time":"2026-01-01T00:00:00.000Z","name":"e0","parameters":{}})").size() + 1;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Just the soft limit drops; the hard one stays, so the saved value can be put back without
    // privileges.
    limited.rlim_cur = lineSize + lineSize / 2;  // room for one and a half lines
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    AnalyticsSdk::SendEventsBuffer();
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(AnalyticsSdk::BufferedCount(), 2u) << "what reached the file left the buffer";
    // Of the 96 bytes allowed, 64 hold the first line and 32 would be half of the second.
    // ReadLines would count that half, so 1 means it was not left behind.
    EXPECT_EQ(ReadLines(dir / "events.jsonl").size(), 1u) << "no torn line";
    AnalyticsSdk::SendEventsBuffer();
    EXPECT_EQ(AnalyticsSdk::BufferedCount(), 0u);
  }
  const auto lines = ReadLines(dir / "events.jsonl");
  // Three lines, with e0, e1 and e2 in order, show that the retry neither lost an event nor
  // repeated the first.
  ASSERT_EQ(lines.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(lines[i].find("\"e" + std::to_string(i) + "\""), std::string::npos) << lines[i];
}

}  // namespace
}  // namespace cc
