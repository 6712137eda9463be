// Drawing the map and the garage at every quality level in a real window (run it under a
// virtual display: `xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/drawing_bench`),
// each frame drawn to the end (the driver's queue finished), timed in turn with one textured
// quad over the same window: the least a frame costs on this OpenGL. Each case's ratio is its
// frame over the quad's; each case has a goal of 0.4 times the landed main's ratio (2.5 times
// faster). The closing ratio is the worst case's ratio over its goal, so at or below 1 means
// every case met its goal. Absolute figures (milliseconds a frame, against a 16.7 ms frame) are
// printed beside.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "platform/desktop/desktop_window.h"
#include "platform/render/frame_draw_stats.h"
#include "platform/render/quality_settings.h"
#include "platform/testing/engine_harness.h"
#include "scenes/common/game_cars.h"
#include "scenes/common/game_scenes.h"
#include "scenes/common/scene_names.h"

namespace cc {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameBudgetMs = 1000.0 / 60;

// The landed main's ratios, measured when these goals were set (1280x720, llvmpipe, loaded
// machine), by scene and quality level.
struct Case {
  const char* scene;
  int level;
  double landedRatio;
};
constexpr Case kCases[] = {
    {scene_names::kMap, 0, 14.3}, {scene_names::kMap, 1, 22.6}, {scene_names::kMap, 2, 21.2},
    {scene_names::kGarage, 0, 3.9}, {scene_names::kGarage, 1, 6.5}, {scene_names::kGarage, 2, 6.3},
};
constexpr double kGoalFactor = 0.4;

DesktopWindow* window = nullptr;

std::string Name(const Case& c) { return std::string(c.scene) + "@" + std::to_string(c.level); }

double WallMs(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the whole process (the driver's drawing threads too), in milliseconds: the work a
// frame takes, which a machine busy with other programs stretches less than the wall time.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_DrawScene(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  if (window == nullptr) {
    state.SkipWithError("no window: run under a display");
    return;
  }
  EngineHarness h;
  h.engine().setConsoleLog(false);
  RegisterGameScenes(h.engine());
  RegisterGameCars();
  QualitySettings::SetQualityLevel(c.level);
  if (!h.LoadScene(c.scene)) {
    state.SkipWithError("the scene did not load");
    return;
  }
  for (int i = 0; i < 40; ++i) {  // the car is placed and settles; the first frames make GL objects
    window->PollEvents(h.engine());
    h.Step(EngineHarness::kFrame);
    window->Render(h.engine());
    window->SwapBuffers();
  }
  std::vector<double> sceneMs, quadMs, sceneCpuMs, quadCpuMs;
  bool quadDrawn = true;
  int frame = 0;
  FrameDrawStats drawn;
  auto drawScene = [&] {
    const double cpu = ProcessCpuMs();
    sceneMs.push_back(WallMs([&] {
      window->Render(h.engine());
      window->FinishDrawing();
    }));
    sceneCpuMs.push_back(ProcessCpuMs() - cpu);
    drawn = FrameDrawStats::Current();
    window->SwapBuffers();
  };
  auto drawQuad = [&] {
    const double cpu = ProcessCpuMs();
    quadMs.push_back(WallMs([&] {
      quadDrawn = window->RenderReferenceQuad() && quadDrawn;
      window->FinishDrawing();
    }));
    quadCpuMs.push_back(ProcessCpuMs() - cpu);
    window->SwapBuffers();
  };
  for (auto _ : state) {
    window->PollEvents(h.engine());
    h.Step(EngineHarness::kFrame);
    if (frame++ % 2 == 0) {
      drawScene();
      drawQuad();
    } else {
      drawQuad();
      drawScene();
    }
  }
  if (!quadDrawn) {
    state.SkipWithError("the reference quad could not be drawn");
    return;
  }
  const double scene = bench::Percentile(sceneMs, 0.5), quad = bench::Percentile(quadMs, 0.5);
  state.counters["frame_ms"] = scene;
  state.counters["quad_ms"] = quad;
  state.counters["ratio"] = scene / quad;
  state.counters["draws"] = drawn.drawCalls;
  state.counters["frame_cpu_ms"] = bench::Percentile(sceneCpuMs, 0.5);
  state.counters["quad_cpu_ms"] = bench::Percentile(quadCpuMs, 0.5);
  state.counters["triangles"] = static_cast<double>(drawn.triangles);
  bench::Keep(Name(c) + " frame", scene);
  bench::Keep(Name(c) + " quad", quad);
}
BENCHMARK(BM_DrawScene)->ArgName("case")->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  cc::DesktopWindowOptions options;
  options.width = cc::kWidth;
  options.height = cc::kHeight;
  options.openLinks = false;
  options.remember = false;
  auto opened = cc::DesktopWindow::Open(options);
  if (!opened) {
    std::fprintf(stderr, "no window for the drawing benchmark: %s\n", opened.error().c_str());
    return 1;
  }
  std::unique_ptr<cc::DesktopWindow> owned = std::move(opened.value());
  cc::window = owned.get();
  const int status = cc::bench::RunAndReport(argc, argv, [] {
    using cc::bench::MedianOf;
    std::string summary = "frame against a full-window textured quad (ratio, goal):", absolute;
    double worst = 0;
    for (const cc::Case& c : cc::kCases) {
      const std::string name = cc::Name(c);
      const double frame = MedianOf(name + " frame"), quad = MedianOf(name + " quad");
      const double ratio = frame / quad, goal = cc::kGoalFactor * c.landedRatio;
      char line[200];
      std::snprintf(line, sizeof line, " %s %.2f ms vs %.2f ms (%.2f, %.2f);", name.c_str(), frame, quad, ratio, goal);
      summary += line;
      std::snprintf(line, sizeof line, " %s %.1f ms (budget %.1f);", name.c_str(), frame, cc::kFrameBudgetMs);
      absolute += line;
      // NaN (a case not measured) must win, so the closing line fails.
      if (!(ratio / goal <= worst)) worst = ratio / goal;
    }
    return cc::bench::Closing{summary, worst, 1.0, absolute};
  });
  cc::window = nullptr;
  return status;
}
