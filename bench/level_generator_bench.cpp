// Cost of generating a level (the first-level path: no loading screen), trace output discarded.
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "play/main9.h"
#include "world/level_generator.h"

static void BM_make_map(benchmark::State& state) {
  std::ostringstream sink;
  std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
  for (auto _ : state) {
    monvector.clear();
    init = 0;
    make_map(player);
    sink.str("");
    benchmark::DoNotOptimize(map_array.data());
  }
  std::cout.rdbuf(old);
}
BENCHMARK(BM_make_map)->Unit(benchmark::kMicrosecond);
