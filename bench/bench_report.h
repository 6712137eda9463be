#pragma once
// Figures shared by the benchmark programs: percentiles of timed samples, the figure of each
// repetition kept for the closing line, timing a measured piece in turn with its reference, and
// that line: `ratio=<x> goal=<y>`, the measured cost over a reference measured in the same run,
// ratio at or below goal meaning the goal is met. A figure that was not measured fails the
// program: it exits non-zero and prints no ratio line, so a broken run never reads as met.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace cc::bench {

inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return std::numeric_limits<double>::quiet_NaN();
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

// One figure per repetition under a name; the closing line takes the median of each. A name
// never kept reads as NaN, which the closing line refuses.
inline std::map<std::string, std::vector<double>>& Figures() {
  static std::map<std::string, std::vector<double>> figures;
  return figures;
}
inline void Keep(const std::string& name, double value) { Figures()[name].push_back(value); }
inline double MedianOf(const std::string& name) {
  auto it = Figures().find(name);
  return it == Figures().end() ? std::numeric_limits<double>::quiet_NaN() : Percentile(it->second, 0.5);
}

// Times `measured` and `reference` alternately, `rounds` times each, in thread CPU
// microseconds, so both see the same caches, clocks and load; the order within a round flips
// every round. Returns {measured samples, reference samples}.
template <class Measured, class Reference>
std::pair<std::vector<double>, std::vector<double>> InTurn(int rounds, Measured measured, Reference reference) {
  std::vector<double> a, b;
  a.reserve(static_cast<std::size_t>(rounds));
  b.reserve(static_cast<std::size_t>(rounds));
  auto time = [](auto& work) {
    const double start = ThreadCpuMicros();
    work();
    return ThreadCpuMicros() - start;
  };
  for (int i = 0; i < rounds; ++i) {
    if (i % 2 == 0) {
      a.push_back(time(measured));
      b.push_back(time(reference));
    } else {
      b.push_back(time(reference));
      a.push_back(time(measured));
    }
  }
  return {std::move(a), std::move(b)};
}

struct Closing {
  std::string summary;
  double ratio = 0;  // measured cost over its reference's, both from this run
  double goal = 0;
  std::string absolute;  // absolute figures against their targets, printed beside, never judged
};

// A ratio that can be judged: finite and above zero, from figures that were measured.
inline bool Measured(double value) { return std::isfinite(value) && value > 0; }

// Runs the registered benchmarks, then prints `summary`, the absolute figures and the closing
// ratio line; a ratio that was not measured fails the program instead.
template <class ClosingFn>
int RunAndReport(int argc, char** argv, ClosingFn closing) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  const Closing result = closing();
  std::printf("%s\n", result.summary.c_str());
  if (!result.absolute.empty()) std::printf("absolute: %s\n", result.absolute.c_str());
  if (!Measured(result.ratio) || !Measured(result.goal)) {
    std::fprintf(stderr, "a figure was not measured (ratio %g, goal %g): no ratio to report\n", result.ratio,
                 result.goal);
    return 1;
  }
  std::printf("ratio=%.3f goal=%.3f\n", result.ratio, result.goal);
  return 0;
}

}  // namespace cc::bench
