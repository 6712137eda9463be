// What the timed flush of the preferences costs a frame: a key changed every frame (as the
// odometer does) against frames with nothing to flush, in a run whose store is a file. The flush
// is due on one frame in about ninety at 60 frames a second and is written on a worker thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"

namespace {

std::filesystem::path FreshFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("city-courier-bench-" + std::to_string(::getpid()) + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void FramesOnAFileStore(benchmark::State& state, bool changeEveryFrame) {
  const auto dir = FreshFolder(changeEveryFrame ? "-changing" : "-idle");
  {
    cc::EngineOptions options = cc::EngineHarness::DefaultOptions();
    options.dataDirectory = dir;
    cc::EngineHarness harness(options);
    for (int i = 0; i < 40; ++i) cc::PlayerPrefs::SetInt("setting" + std::to_string(i), i);
    cc::PlayerPrefs::Save();
    float odometer = 0;
    const int flushesBefore = cc::PlayerPrefs::Bound()->committedWrites();
    for (auto _ : state) {
      if (changeEveryFrame) cc::PlayerPrefs::SetFloat("PlayerCar", odometer += 0.37f);
      harness.Step(1.0 / 60.0);
    }
    state.counters["flushes"] = cc::PlayerPrefs::Bound()->committedWrites() - flushesBefore;
  }
  std::filesystem::remove_all(dir);
}

// The frame on which the timed flush is due: what it costs the frame to hand the write over (the
// write itself is waited for outside the timing).
void BM_FrameThatStartsTheFlush(benchmark::State& state) {
  const auto dir = FreshFolder("-due");
  {
    cc::EngineOptions options = cc::EngineHarness::DefaultOptions();
    options.dataDirectory = dir;
    cc::EngineHarness harness(options);
    for (int i = 0; i < 40; ++i) cc::PlayerPrefs::SetInt("setting" + std::to_string(i), i);
    cc::PlayerPrefs::Save();
    cc::PreferencesStore& store = *cc::PlayerPrefs::Bound();
    float odometer = 0;
    for (auto _ : state) {
      state.PauseTiming();
      cc::PlayerPrefs::SetFloat("PlayerCar", odometer += 0.37f);
      harness.Step(1.0);  // the change is seen
      state.ResumeTiming();
      harness.Step(1.0);  // and due now
      state.PauseTiming();
      store.WaitForBackgroundFlush();
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dir);
}

void BM_FrameWithAKeyChangedEveryFrame(benchmark::State& state) { FramesOnAFileStore(state, true); }
void BM_FrameWithNothingToFlush(benchmark::State& state) { FramesOnAFileStore(state, false); }

BENCHMARK(BM_FrameThatStartsTheFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithAKeyChangedEveryFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_FrameWithNothingToFlush)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
