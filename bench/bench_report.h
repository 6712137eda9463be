#pragma once
// Figures shared by the benchmark programs: percentiles of timed samples, the figure of each
// repetition kept for the closing line, and that line: `ratio=<x> goal=<y>`, ratio at or
// below goal meaning the goal is met.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace cc::bench {

inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const std::size_t at =
      std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
  return values[at];
}

// CPU time of this thread, in microseconds: what a frame costs, without the time it slept
// or waited for the other programs on the machine.
inline double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// One figure per repetition under a name; the closing line takes the median of each.
inline std::map<std::string, std::vector<double>>& Figures() {
  static std::map<std::string, std::vector<double>> figures;
  return figures;
}
inline void Keep(const std::string& name, double value) { Figures()[name].push_back(value); }
inline double MedianOf(const std::string& name) {
  auto it = Figures().find(name);
  return it == Figures().end() ? 0 : Percentile(it->second, 0.5);
}

// Runs the registered benchmarks, then prints `summary` and the closing ratio line.
template <class Closing>
int RunAndReport(int argc, char** argv, Closing closing) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  const auto [summary, ratio, goal] = closing();
  std::printf("%s\nratio=%.3f goal=%.3f\n", summary.c_str(), ratio, goal);
  return 0;
}

struct Closing {
  std::string summary;
  double ratio = 0;
  double goal = 0;
};

}  // namespace cc::bench
