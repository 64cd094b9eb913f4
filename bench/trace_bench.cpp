// Cost of a level's generation with its trace going to a pipe through the game's trace sink,
// written out once as at the next flush of the console; BM_make_map is the same into memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>
#include <thread>

#include "platform/trace.h"
#include "play/main9.h"
#include "world/level_generator.h"

namespace {

void BM_make_map_into_a_pipe(benchmark::State& state) {
  int fds[2];
  if (pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  // A reader that keeps up, as a terminal or `| less` would.
  std::thread reader([fd = fds[0]]() {
    char chunk[65536];
    while (read(fd, chunk, sizeof chunk) > 0) {
    }
  });
  Trace_sink sink(fds[1]);
  std::streambuf* old = std::cout.rdbuf(&sink);
  for (auto _ : state) {
    monvector.clear();
    init = 0;
    make_map(player);
    sink.write_out();
    benchmark::DoNotOptimize(map_array.data());
  }
  std::cout.rdbuf(old);
  close(fds[1]);
  reader.join();
  close(fds[0]);
}
BENCHMARK(BM_make_map_into_a_pipe)->Unit(benchmark::kMicrosecond);

}  // namespace
