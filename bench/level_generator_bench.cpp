// Cost of generating a level (the first-level path: no loading screen), its trace written out as at
// the next flush of the console.
#include <benchmark/benchmark.h>

#include "platform/trace.h"
#include "play/main9.h"
#include "world/level_generator.h"

namespace {

void BM_make_map(benchmark::State& state) {
  for (auto _ : state) {
    monvector.clear();
    init = 0;
    make_map(player);
    write_trace();
    benchmark::DoNotOptimize(map_array.data());
  }
}
BENCHMARK(BM_make_map)->Unit(benchmark::kMicrosecond);

}  // namespace
