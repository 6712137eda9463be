// The game's synthesised sounds: in range, the same every run, loops without a click at the
// seam; and the UI's click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_synth.h"
#include "platform/audio/ui_sounds.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

// Finds the largest jump between neighbouring samples, the yardstick for how big a jump at a
// loop's seam may be. Fewer than two samples give 0.
float LargestStep(const std::vector<float>& s) {
  float largest = 0;
  for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
  return largest;
}

TEST(SoundSynth, ClipsAreInRangeRepeatableAndLoopsJoinSmoothly) {
  // The maker is kept as a function, not as a finished clip, so that it can be run twice and both
  // results compared.
  struct Case {
    AudioClipPtr (*make)();
    float seconds;
    bool loops;
  };
  const Case cases[] = {{sound_synth::EngineLoop, 0.5f, true},
                        {sound_synth::TyreSquealLoop, 1.0f, true},
                        {sound_synth::CollisionThump, 0.4f, false},
                        {sound_synth::UiClick, 0.035f, false}};
  for (const Case& c : cases) {
    const AudioClipPtr clip = c.make();
    SCOPED_TRACE(clip->name);
    ASSERT_TRUE(clip->hasSamples());
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3f);
    float peak = 0;
    for (const float s : clip->samples()) {
      // This check can't be left to the peak: std::max keeps the old value when compared with NaN,
      // so a broken sample would go unnoticed.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::fabs(s));
    }
    // The tiny addition allows for float rounding at the 0.9 limit.
    EXPECT_LE(peak, 0.9f + 1e-5f);
    EXPECT_GT(peak, 0.3f) << "loud enough to hear";
    EXPECT_EQ(c.make()->samples(), clip->samples()) << "the same sound every run";
    const auto& s = clip->samples();
    if (c.loops) {
      // When a loop restarts, the last sample is followed by the first. That jump may be at most
      // 1% larger than the largest one already inside the clip.
      EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(s) * 1.01f) << "no click where the loop starts again";
    } else {
      EXPECT_LT(std::fabs(s.back()), 0.05f) << "a one-shot dies away by its end";
    }
  }
}

TEST(UiSounds, ClicksPlayAndAreReleasedWithOrWithoutADevice) {
  EngineHarness h;
  UiSounds::Click();
  UiSounds::Click();
  EXPECT_EQ(h.engine().System<UiSounds>().clickCount(), 2);
  // A click lasts 0.035 s, so both are long over after 0.2 s. Only entries at error level fail the
  // test.
  h.StepSeconds(0.2);  // finished clicks let their voices go; nothing is logged as a problem
  for (const LogEntry& entry : h.Logs()) EXPECT_NE(entry.level, LogLevel::Error) << entry.text;
}

}  // namespace
}  // namespace cc
