// Start-up of the real game, measured against the same program's own launch to its first frame.
// Each case starts the game (`--scene NAME --frames 1 --screenshot`: one frame drawn in a window,
// then it exits) and takes the child's CPU time (every thread) and its wall time from launch to
// exit; the reference case starts it on the boot scene, the least a start can cost. Run it under
// a virtual display (`xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/startup_bench`).
// The cases run in turn, several rounds. The closing ratio is the worst case's CPU time over the
// reference's, each over its goal, so at or below 1 means every goal is met.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_report.h"
#include "scenes/common/scene_names.h"

extern char** environ;

namespace cc {
namespace {

struct Launch {
  double cpuMs = 0;
  double wallMs = 0;
  bool ok = false;
};

struct Case {
  const char* scene;
  // The landed main's CPU ratio against the boot start when the goal was set, and the goal.
  double landedRatio;
  double goalRatio;
};
// Set on a loaded machine where the boot start took 395 ms of CPU: the menu 418 ms (1.06) must
// cost no more than the boot start once its catalogue cars are built when first shown; the map
// 1,081 ms (2.74) at most 100 ms beyond the boot start (1.25), its navigation mesh cached or
// built while the loader waits.
constexpr Case kCases[] = {
    {scene_names::kMainMenu, 1.06, 1.0},
    {scene_names::kMap, 2.74, 1.25},
};
constexpr int kRounds = 5;

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

Launch Start(const std::string& scene, const std::filesystem::path& dir) {
  const std::string data = (dir / "data").string(), shot = (dir / "frame.png").string();
  std::vector<std::string> args = {CC_GAME_PROGRAM, "--scene", scene, "--frames", "1", "--screenshot", shot,
                                   "--data-dir", data, "--window", "1280x720"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Launch launch;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return launch;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return launch;
  launch.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  launch.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  launch.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return launch;
}

void BM_StartUp(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("city-courier-startup-" + std::to_string(::getpid()));
  std::vector<std::string> scenes = {scene_names::kBoot};
  for (const Case& c : kCases) scenes.push_back(c.scene);
  std::vector<std::vector<Launch>> launches(scenes.size());
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round)
      for (std::size_t k = 0; k < scenes.size(); ++k) {
        // each round starts from a fresh data folder, as a first start does, in a turned order
        const std::size_t i = (k + static_cast<std::size_t>(round)) % scenes.size();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        launches[i].push_back(Start(scenes[i], dir));
      }
  }
  std::filesystem::remove_all(dir);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    std::vector<double> cpu, wall;
    for (const Launch& l : launches[i]) {
      if (!l.ok) {
        state.SkipWithError(("the game did not start on " + scenes[i] + " (is there a display?)").c_str());
        return;
      }
      cpu.push_back(l.cpuMs);
      wall.push_back(l.wallMs);
    }
    bench::Keep(scenes[i] + " cpu", bench::Percentile(cpu, 0.5));
    bench::Keep(scenes[i] + " wall", bench::Percentile(wall, 0.5));
    state.counters[scenes[i] + "_cpu_ms"] = bench::Percentile(cpu, 0.5);
    state.counters[scenes[i] + "_wall_ms"] = bench::Percentile(wall, 0.5);
  }
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    const double boot = MedianOf(std::string(cc::scene_names::kBoot) + " cpu");
    char line[240];
    std::snprintf(line, sizeof line, "start-up CPU (every thread) from launch to the first frame: boot %.0f ms (wall %.0f);",
                  boot, MedianOf(std::string(cc::scene_names::kBoot) + " wall"));
    std::string summary = line, absolute;
    double worst = 0;
    for (const cc::Case& c : cc::kCases) {
      const double cpu = MedianOf(std::string(c.scene) + " cpu"), wall = MedianOf(std::string(c.scene) + " wall");
      std::snprintf(line, sizeof line, " %s %.0f ms (ratio %.2f, goal %.2f, landed %.2f);", c.scene, cpu, cpu / boot,
                    c.goalRatio, c.landedRatio);
      summary += line;
      std::snprintf(line, sizeof line, " %s first frame %.0f ms after launch;", c.scene, wall);
      absolute += line;
      const double score = cpu / boot / c.goalRatio;
      if (!(score <= worst)) worst = score;  // NaN, a case not measured, wins and fails the line
    }
    return cc::bench::Closing{summary, worst, 1.0, absolute};
  });
}
