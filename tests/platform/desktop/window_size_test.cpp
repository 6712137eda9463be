// The window's opening size: asked for, else remembered, else 16:9 in most of the display;
// always inside the display and never below the smallest playable size.
#include <gtest/gtest.h>

#include "platform/desktop/window_size.h"

namespace cc {
namespace {

// The choice is a plain function of three optional sizes, so no engine or real window is needed.
TEST(WindowSize, AskedRememberedOrFittingTheDisplay) {
  struct Case {
    const char* what;
    std::optional<WindowSize> requested, remembered, workArea;
    WindowSize expected;
  };
  // The fitted sizes are 85% of the tighter side, with the other side following at 16:9. For 1920
  // x 1050 the height limits: 892, and 892 * 16 / 9 gives 1586. An unknown display counts as 1280
  // x 720. A tiny remembered size is raised to 640 x 360, while a zero or negative one is dropped
  // and the fitted size used.
  const Case cases[] = {
      {"fits a full HD display", std::nullopt, std::nullopt, WindowSize{1920, 1050}, {1586, 892}},
      {"fits a small laptop", std::nullopt, std::nullopt, WindowSize{1366, 738}, {1115, 627}},
      {"portrait display: width limits", std::nullopt, std::nullopt, WindowSize{1080, 1900}, {918, 516}},
      {"unknown display", std::nullopt, std::nullopt, std::nullopt, {1088, 612}},
      {"remembered", std::nullopt, WindowSize{1000, 700}, WindowSize{1920, 1050}, {1000, 700}},
      {"asked beats remembered", WindowSize{800, 500}, WindowSize{1000, 700}, WindowSize{1920, 1050}, {800, 500}},
      {"larger than the display", WindowSize{4000, 3000}, std::nullopt, WindowSize{1920, 1050}, {1920, 1050}},
      {"tiny remembered size grows", std::nullopt, WindowSize{100, 50}, WindowSize{1920, 1050}, {640, 360}},
      {"nonsense remembered size ignored", std::nullopt, WindowSize{-5, 0}, WindowSize{1280, 720}, {1088, 612}},
  };
  for (const Case& c : cases) {
    const WindowSize got = ChooseWindowSize(c.requested, c.remembered, c.workArea);
    EXPECT_EQ(got.width, c.expected.width) << c.what;
    EXPECT_EQ(got.height, c.expected.height) << c.what;
  }
}

}  // namespace
}  // namespace cc
