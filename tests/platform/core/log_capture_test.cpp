// The engine's capture of log lines: every line in tests, the newest ones only when bounded.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

TEST(LogCapture, ABoundedCaptureKeepsTheNewestLinesAndNeverGrowsPastTwiceItsSize) {
  EngineOptions options = EngineHarness::DefaultOptions();
  options.logCapacity = 10;
  EngineHarness h(options);
  Log::ClearCaptured();
  for (int i = 0; i < 1000; ++i) {
    Log::Info("line " + std::to_string(i));
    ASSERT_LE(Log::Captured().size(), 20u);
  }
  ASSERT_GE(Log::Captured().size(), 10u);
  EXPECT_EQ(Log::Captured().back().text, "line 999");
  EXPECT_EQ(Log::Captured()[Log::Captured().size() - 10].text, "line 990") << "in order, none missing at the end";
}

TEST(LogCapture, TheTestHarnessKeepsEveryLine) {
  EngineHarness h;
  Log::ClearCaptured();
  for (int i = 0; i < 5000; ++i) Log::Info("x");
  EXPECT_EQ(Log::Captured().size(), 5000u);
}

}  // namespace
}  // namespace cc
