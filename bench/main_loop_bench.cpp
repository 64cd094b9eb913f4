// Cost of the main loop: one monster phase with 82 monsters, all hunting or some of them calm within
// reach of an alarm; a pass without a key and a pass with a key and 82 hunting monsters, their flush
// left out but their trace written out as the flush would; and one flush of a pass's frame for
// comparison. Each timed iteration starts from the same monsters, player and generator state.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/trace.h"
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
  set_start_of_play();
  fov_map->computeFov(player.x, player.y, TORCH_RADIUS, FOV_LIGHT_WALLS,
                      static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
}

// 82 monsters (the most a level can hold) spread over the floor, hunting for good; with some_calm,
// every other one is calm, as the generator leaves it, so that the hunters' alarms reach some of them.
void place_monsters(bool some_calm) {
  std::vector<int> floor;
  for (int i = 0; i < MAP_WIDTH * MAP_HEIGHT; ++i) {
    if (!map_array[i].blocked) floor.push_back(i);
  }
  monvector.clear();
  size_t stride = floor.size() / 82;
  for (int k = 0; k < 82; ++k) {
    const Map_cell cell = tile_cell(floor[k * stride]);
    Object_monster m = spawn_monster(cell.x, cell.y, k % 5 == 0);
    if (!some_calm || k % 2 == 0) {
      m.alerted = 1;
      m.alert_timer = 1 << 30;
    }
    m.target_x = m.x;
    m.target_y = m.y;
    monvector.push_back(m);
  }
}

// The player in the solid corner: no monster can see it and it sees none, so no monster attacks (no
// 250 ms flash) and no combat turn begins.
void hide_player() {
  player.x = 0;
  player.y = 0;
  fov_map->computeFov(0, 0, TORCH_RADIUS, FOV_LIGHT_WALLS, static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
}

// The monsters, the player and the generator as they were when taken, put back before each iteration.
class Snapshot {
 public:
  Snapshot() : monsters_(monvector), player_(player), rng_(TCODRandom::getInstance()->save()) {}
  void restore() const {
    monvector = monsters_;
    player = player_;
    TCODRandom::getInstance()->restore(rng_.get());
  }

 private:
  std::vector<Object_monster> monsters_;
  Object_player player_;
  std::unique_ptr<TCODRandom> rng_;
};

// Drops every pending event, then queues one press of the right arrow for the next poll.
void queue_right_arrow() {
  TCOD_key_t key;
  TCOD_mouse_t mouse;
  while (TCODSystem::checkForEvent(TCOD_EVENT_ANY, &key, &mouse) != TCOD_EVENT_NONE) {
  }
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.sym = SDLK_RIGHT;
  ev.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  SDL_PushEvent(&ev);
}

int alerted_count() {
  int n = 0;
  for (const Object_monster& m : monvector) n += m.alerted;
  return n;
}

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Arg: 0, all 82 hunting; 1, 41 hunting and 41 calm. The label counts the alarms of one phase.
void BM_monster_phase_82(benchmark::State& state) {
  set_up_level();
  place_monsters(state.range(0) == 1);
  hide_player();
  const Snapshot start;
  const int alerted_before = alerted_count();
  for (auto _ : state) {
    start.restore();
    Clock::time_point t0 = Clock::now();
    monster_phase();
    write_trace();  // as the next flush of the console does
    state.SetIterationTime(seconds_since(t0));
  }
  const int alarms = alerted_count() - alerted_before;
  state.SetLabel(std::string(state.range(0) == 1 ? "41 hunting, 41 calm: " : "82 hunting: ") +
                 std::to_string(alarms) + " alarms a phase");
}
BENCHMARK(BM_monster_phase_82)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A pass with no key pressed: clears, render, status lines, mouse look, combat test, zero step,
// poll and regeneration; the frame's flush left out.
void BM_main_loop_pass_without_key(benchmark::State& state) {
  set_up_level();
  // No monster in view: the pass stays in normal mode.
  std::vector<Object_monster> unseen;
  for (const Object_monster& m : monvector) {
    if (!fov_map->isInFov(m.x, m.y)) unseen.push_back(m);
  }
  monvector = unseen;
  for (auto _ : state) {
    benchmark::DoNotOptimize(main_loop_pass_without_flush());
    write_trace();
  }
}
BENCHMARK(BM_main_loop_pass_without_key)->Unit(benchmark::kMicrosecond);

// A pass with an arrow pressed and 82 hunting monsters: the same, plus the monster phase and the
// player's (refused) step; the frame's flush left out.
void BM_main_loop_pass_with_key_82_hunting(benchmark::State& state) {
  set_up_level();
  place_monsters(false);
  hide_player();
  const Snapshot start;
  int missed = 0;
  for (auto _ : state) {
    start.restore();
    queue_right_arrow();
    const int timer_before = monvector.front().alert_timer;
    Clock::time_point t0 = Clock::now();
    main_loop_pass_without_flush();
    write_trace();
    state.SetIterationTime(seconds_since(t0));
    missed += monvector.front().alert_timer == timer_before;  // the key was not taken: no phase
  }
  if (missed > 0)
    state.SkipWithError(("the pass missed the key " + std::to_string(missed) + " times").c_str());
}
BENCHMARK(BM_main_loop_pass_with_key_82_hunting)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One flush of the root as a pass leaves it (little changes between two frames).
void BM_flush(benchmark::State& state) {
  set_up_level();
  monvector.clear();
  main_loop_pass_without_flush();
  for (auto _ : state) TCODConsole::flush();
}
BENCHMARK(BM_flush)->Unit(benchmark::kMicrosecond);

}  // namespace
