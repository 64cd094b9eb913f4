// Cost of one frame of render_all with a full recompute, in both views and with each overlay,
// on a generated level holding 80 monsters; and of libtcod's flush of such a frame, for scale, also
// timed in turn with the frame of a fully explored level.
#include <benchmark/benchmark.h>

#include <chrono>

#include "display/renderer.h"
#include "play/main9.h"
#include "world/level_generator.h"

namespace {

// A generated level topped up to 80 monsters on free floor cells, the player in its first room.
void build_level() {
  TCODRandom seeded(4321);
  TCODRandom::getInstance()->restore(&seeded);
  monvector.clear();
  init = 0;
  make_map(player);
  TCODRandom* rng = TCODRandom::getInstance();
  while (monvector.size() < 80) {
    int x = rng->getInt(1, MAP_WIDTH - 2);
    int y = rng->getInt(1, MAP_HEIGHT - 2);
    if (is_blocked(x, y) || (x == player.x && y == player.y)) continue;
    monvector.push_back(spawn_monster(x, y, rng->getInt(0, 100) >= 80));
  }
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
}

enum Overlay { NONE, MINIMAP, TINY_MAP };

void set_view(int view, int overlay) {
  bigg = view;
  stance_pos = view == VIEW_ASCII ? 1 : 2;
  bigg2 = overlay == MINIMAP;
  bigg3 = overlay == TINY_MAP;
}

void label(benchmark::State& state) {
  static const char* overlays[] = {"no overlay", "minimap", "tiny map"};
  state.SetLabel(std::string(state.range(0) == VIEW_ASCII ? "ASCII view, " : "tile view, ") +
                 overlays[state.range(1)]);
}

// One frame with a full recompute per iteration, in the view and with the overlay of the arguments.
void render_frames(benchmark::State& state) {
  set_view(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    fov_recompute = true;
    render_all();
    benchmark::ClobberMemory();
  }
  label(state);
}

// Args: view (0 ASCII, 1 tiles), overlay (0 none, 1 minimap, 2 tiny map).
void BM_render_all(benchmark::State& state) {
  build_level();
  render_frames(state);
}
BENCHMARK(BM_render_all)
    ->ArgsProduct({{VIEW_ASCII, VIEW_TILES}, {NONE, MINIMAP, TINY_MAP}})
    ->Unit(benchmark::kMicrosecond);

// Every map cell drawn, none left blank: the reveal view.
void BM_render_all_revealed(benchmark::State& state) {
  build_level();
  revealdungeon = true;
  render_frames(state);
  revealdungeon = false;
}
BENCHMARK(BM_render_all_revealed)
    ->ArgsProduct({{VIEW_ASCII, VIEW_TILES}, {NONE, MINIMAP}})
    ->Unit(benchmark::kMicrosecond);

// The worst case: every map cell explored, none left blank, without the reveal view.
void BM_render_all_explored(benchmark::State& state) {
  build_level();
  for (Tile& t : map_array) t.explored = 1;
  render_frames(state);
}
BENCHMARK(BM_render_all_explored)
    ->ArgsProduct({{VIEW_ASCII, VIEW_TILES}, {NONE, MINIMAP}})
    ->Unit(benchmark::kMicrosecond);

// A frame of the fully explored level against libtcod's flush of it, the two timed in turn in every
// iteration so that both meet the same load on a shared machine: the counters give the mean of each
// and their ratio.
void BM_explored_frame_per_flush(benchmark::State& state) {
  build_level();
  for (Tile& t : map_array) t.explored = 1;
  set_view(static_cast<int>(state.range(0)), NONE);
  fov_recompute = true;
  render_all();
  TCODConsole::flush();
  using Clock = std::chrono::steady_clock;
  Clock::duration frame{}, flush{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    fov_recompute = true;
    render_all();
    const Clock::time_point drawn = Clock::now();
    TCODConsole::flush();
    flush += Clock::now() - drawn;
    frame += drawn - start;
  }
  const double frame_us = std::chrono::duration<double, std::micro>(frame).count();
  const double flush_us = std::chrono::duration<double, std::micro>(flush).count();
  state.counters["frame_us"] = benchmark::Counter(frame_us, benchmark::Counter::kAvgIterations);
  state.counters["flush_us"] = benchmark::Counter(flush_us, benchmark::Counter::kAvgIterations);
  state.counters["frame_per_flush"] = flush_us > 0 ? frame_us / flush_us : 0;
  label(state);
}
BENCHMARK(BM_explored_frame_per_flush)
    ->Args({VIEW_ASCII, NONE})
    ->Args({VIEW_TILES, NONE})
    ->Unit(benchmark::kMicrosecond);

// libtcod's flush of the frame render_all leaves on the root, as the main loop shows it every
// pass: the same frame again (libtcod redraws only changed cells).
void BM_flush_same_frame(benchmark::State& state) {
  build_level();
  set_view(static_cast<int>(state.range(0)), NONE);
  fov_recompute = true;
  render_all();
  TCODConsole::flush();
  for (auto _ : state) TCODConsole::flush();
  label(state);
}
BENCHMARK(BM_flush_same_frame)
    ->Args({VIEW_ASCII, NONE})
    ->Args({VIEW_TILES, NONE})
    ->Unit(benchmark::kMicrosecond);

// The flush when every cell of the map window changes: the two views in turn.
void BM_flush_changed_frame(benchmark::State& state) {
  build_level();
  for (auto _ : state) {
    state.PauseTiming();
    set_view(bigg == VIEW_ASCII ? VIEW_TILES : VIEW_ASCII, NONE);
    fov_recompute = true;
    render_all();
    state.ResumeTiming();
    TCODConsole::flush();
  }
}
BENCHMARK(BM_flush_changed_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
