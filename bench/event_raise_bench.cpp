// Raising an event: a button's click or a run-lived notification with a handful to a few dozen
// listeners, raised every frame by some controls. The raise walks its list in place; it used to
// copy every listener (each a std::function) on every raise.
#include <benchmark/benchmark.h>

#include "platform/base/event.h"

namespace {

void RaiseAnEvent(benchmark::State& state) {
  cc::Event<int> event;
  int heard = 0;
  for (int i = 0; i < state.range(0); ++i) event.Add([&heard, i](int value) { heard += value + i; });
  for (auto _ : state) {
    event.Invoke(1);
    benchmark::DoNotOptimize(heard);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RaiseAnEvent)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
