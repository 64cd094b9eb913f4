// Cost of the main loop: one monster phase with 82 hunting monsters, one whole pass without its
// flush, and one flush for comparison. Trace output is discarded.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <sstream>

#include "play/main9.h"
#include "play/main_loop.h"
#include "world/level_generator.h"

namespace {

// A generated level with the player as start-up leaves it; no key pending.
void set_up_level() {
  TCODRandom seeded(1234);
  TCODRandom::getInstance()->restore(&seeded);
  monvector.clear();
  init = 0;
  make_map(player);
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
  std::strcpy(player.name, "Playername");
  player.fighter = fighter_component;
  player.move_points = PLAYER_MOVE_POINTS;
  game_state = playing;
  alreadydead = 0;
  bigg = VIEW_ASCII;
  bigg2 = 0;
  bigg3 = 0;
  fov_map->computeFov(player.x, player.y, TORCH_RADIUS, FOV_LIGHT_WALLS,
                      static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
}

// 82 monsters (the most a level can hold) spread over the floor, all hunting for good.
void place_hunters() {
  std::vector<int> floor;
  for (int i = 0; i < MAP_WIDTH * MAP_HEIGHT; ++i) {
    if (!map_array[i].blocked) floor.push_back(i);
  }
  monvector.clear();
  size_t stride = floor.size() / 82;
  for (int k = 0; k < 82; ++k) {
    int cell = floor[k * stride];
    bool troll_kind = k % 5 == 0;
    Object_monster m(cell % MAP_WIDTH, cell / MAP_WIDTH, troll_kind ? 'T' : 'o', troll_kind ? troll : orc,
                     TCODColor::black, 4, troll_kind ? Fighter(16, 1, 4, 4) : Fighter(10, 0, 3, 2));
    std::strcpy(m.name, troll_kind ? "Troll" : "Orc");
    m.ai = &orc_ai;
    m.alive = true;
    m.blocks = true;
    m.alerted = 1;
    m.alert_timer = 1 << 30;
    m.target_x = m.x;
    m.target_y = m.y;
    m.move_points = troll_kind ? TROLL_MOVE_POINTS : ORC_MOVE_POINTS;
    monvector.push_back(m);
  }
}

}  // namespace

static void BM_monster_phase_82_hunting(benchmark::State& state) {
  std::ostringstream sink;
  std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
  set_up_level();
  place_hunters();
  // The player stands in the solid corner: no monster ever sees it, so none attacks (no 250 ms flash).
  player.x = 0;
  player.y = 0;
  fov_map->computeFov(0, 0, TORCH_RADIUS, FOV_LIGHT_WALLS, static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
  for (auto _ : state) {
    monster_phase();
    for (Object_monster& m : monvector) m.move_points = m.color == orc ? ORC_MOVE_POINTS : TROLL_MOVE_POINTS;
    sink.str("");
  }
  std::cout.rdbuf(old);
}
BENCHMARK(BM_monster_phase_82_hunting)->Unit(benchmark::kMicrosecond);

// A pass with no key pressed: clears, render, status lines, mouse look, combat test, zero step,
// poll and regeneration; the frame's flush left out.
static void BM_main_loop_pass_without_flush(benchmark::State& state) {
  std::ostringstream sink;
  std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
  set_up_level();
  // No monster in view: the pass stays in normal mode.
  std::vector<Object_monster> unseen;
  for (const Object_monster& m : monvector) {
    if (!fov_map->isInFov(m.x, m.y)) unseen.push_back(m);
  }
  monvector = unseen;
  for (auto _ : state) {
    benchmark::DoNotOptimize(main_loop_pass(false));
    sink.str("");
  }
  std::cout.rdbuf(old);
}
BENCHMARK(BM_main_loop_pass_without_flush)->Unit(benchmark::kMicrosecond);

// One flush of the root as a pass leaves it (little changes between two frames).
static void BM_flush(benchmark::State& state) {
  std::ostringstream sink;
  std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
  set_up_level();
  monvector.clear();
  main_loop_pass(false);
  for (auto _ : state) TCODConsole::flush();
  std::cout.rdbuf(old);
}
BENCHMARK(BM_flush)->Unit(benchmark::kMicrosecond);
