// From the scene loader's required wait to a map the player can drive: the menu's loader is asked
// for the map ("Играть"), frames run at 60 a second in real time through the loader's 3 s wait,
// its progress and its hold, and the time is taken from the start of the frame that switches to
// the map until the first frame ends with the player's car placed on a map with its navigation
// mesh, counting the frames' own work, not the pacing between them. Cases: a first start (no
// stored mesh) and a start on the data folder of an earlier one.
// The reference, timed in the same run, is the cheapest way a map opens: at once, its mesh read
// back from the data folder. The longest frame while the loading screen shows is printed beside:
// work done during the wait must leave the frames running.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "platform/core/engine.h"
#include "platform/navigation/navmesh_system.h"
#include "platform/testing/engine_harness.h"
#include "platform/vehicle/vehicle_kit.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"
#include "shell/loading_scenes.h"

namespace cc {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

struct Run {
  double toPlayableMs = -1;    // the frames' work from the switching frame to a playable map
  double longestWaitFrameMs = 0;  // while the menu's loading screen is up
};

std::filesystem::path FreshFolder(const char* what) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("city-courier-map-wait-" + std::string(what) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

EngineOptions OptionsFor(const std::filesystem::path& dir) {
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir;
  return options;
}

bool Playable() {
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return SceneManager::ActiveSceneName() == scene_names::kMap && registry != nullptr &&
         registry->activePlayerVehicle && NavMeshQueries::HasMesh();
}

// One start on `dir`: the menu, the loader asked for the map, paced frames until it is playable.
Run ThroughTheLoader(const std::filesystem::path& dir) {
  EngineHarness harness(OptionsFor(dir));
  harness.engine().setConsoleLog(false);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  Run run;
  if (!harness.LoadScene(scene_names::kMainMenu)) return run;
  harness.Step();
  LoadingScenes* loader = FindObjectOfType<LoadingScenes>();
  if (loader == nullptr) return run;
  loader->LoadSceneAsync(scene_names::kMap);
  constexpr std::chrono::microseconds kFrame(16'667);
  auto last = Clock::now();
  bool switched = false;
  double work = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const auto start = Clock::now();
    harness.Step(std::chrono::duration<double>(start - last).count());
    last = start;
    const bool onMap = SceneManager::ActiveSceneName() == scene_names::kMap;
    if (!onMap) run.longestWaitFrameMs = std::max(run.longestWaitFrameMs, MsSince(start));
    switched = switched || onMap;  // the switching frame starts the count
    if (switched) work += MsSince(start);
    if (switched && Playable()) {
      run.toPlayableMs = work;
      return run;
    }
    std::this_thread::sleep_until(start + kFrame);
  }
  return run;
}

// The reference: the map opened at once on a folder holding its mesh, up to its first frame.
double OpenAtOnceWithStoredMesh(const std::filesystem::path& dir) {
  EngineHarness harness(OptionsFor(dir));
  harness.engine().setConsoleLog(false);
  RegisterGameScenes(harness.engine());
  RegisterGameCars();
  const auto start = Clock::now();
  if (!harness.LoadScene(scene_names::kMap)) return -1;
  harness.Step();
  return Playable() ? MsSince(start) : -1;
}

void BM_MapAfterLoaderWait(benchmark::State& state) {
  const bool stored = state.range(0) != 0;
  const std::string label = stored ? "stored mesh" : "first start";
  for (auto _ : state) {
    const auto dir = FreshFolder(stored ? "stored" : "first");
    if (stored) ThroughTheLoader(dir);  // an earlier start keeps the mesh
    const Run run = ThroughTheLoader(dir);
    const auto referenceDir = FreshFolder("reference");
    OpenAtOnceWithStoredMesh(referenceDir);  // stores the mesh
    const double reference = OpenAtOnceWithStoredMesh(referenceDir);
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(referenceDir);
    if (run.toPlayableMs < 0 || reference < 0) {
      state.SkipWithError("the map did not become playable");
      return;
    }
    bench::Keep(label + " playable", run.toPlayableMs);
    bench::Keep(label + " longest wait frame", run.longestWaitFrameMs);
    bench::Keep("reference", reference);
    state.counters["toPlayable_ms"] = run.toPlayableMs;
    state.counters["longestWaitFrame_ms"] = run.longestWaitFrameMs;
    state.counters["reference_ms"] = reference;
  }
}
BENCHMARK(BM_MapAfterLoaderWait)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    // Set when this benchmark was written: the landed main built the first start's mesh after the
    // wait (638 ms, 14 times the reference; 81 ms, 1.8 times, with the stored mesh); the goal is
    // the wait's work leaving the switch no dearer than half again the cheapest open.
    constexpr double kGoal = 1.5;
    const double reference = MedianOf("reference");
    char line[400];
    double worst = 0;
    std::string summary = "from the loader's wait to a playable map (ms, median):", absolute;
    for (const char* label : {"first start", "stored mesh"}) {
      const double playable = MedianOf(std::string(label) + " playable");
      const double ratio = playable / reference;
      std::snprintf(line, sizeof line, " %s %.0f (ratio %.2f to the map opened at once with its stored mesh, %.0f);",
                    label, playable, ratio, reference);
      summary += line;
      std::snprintf(line, sizeof line, " %s %.0f ms (target 100), longest frame during the wait %.0f ms;", label,
                    playable, MedianOf(std::string(label) + " longest wait frame"));
      absolute += line;
      if (!(ratio <= worst)) worst = ratio;  // NaN, a case not measured, wins and fails the line
    }
    return cc::bench::Closing{summary, worst, kGoal, absolute};
  });
}
