// The global objects as static initialisation builds them, what start-up leaves, and the way out.
#include "play/startup.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "display/glyphs.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "tests/support/test_support.h"
#include "world/level_generator.h"

TEST(Globals, PlayerAtStaticInitialisation) {
  const Object_player& p = *player_at_static_init;
  EXPECT_EQ(p.x, 64);
  EXPECT_EQ(p.y, 45);
  EXPECT_EQ(p.glyph, '@');
  EXPECT_EQ(p.color, TCODColor::white);
  EXPECT_EQ(p.bg_color, TCODColor::black);
  EXPECT_STREQ(p.name, "");
  EXPECT_EQ(p.spare_value, 5);
  EXPECT_EQ(p.blood_carried, 0);
  EXPECT_FALSE(p.blocks);
  EXPECT_EQ(p.move_points, 0);
  EXPECT_EQ(p.spd, 0);
  EXPECT_EQ(p.fighter.max_hp, 30);
  EXPECT_EQ(p.fighter.hp, 30);
  EXPECT_EQ(p.fighter.defense, 2);
  EXPECT_EQ(p.fighter.power, 5);
  EXPECT_EQ(p.fighter.spare_stat, 8);
  EXPECT_EQ(p.stats.mental, 0);
  EXPECT_EQ(p.stats.psychic_speed, 0);
}

TEST(Globals, ConsolesMapsAndColours) {
  struct Size {
    TCODConsole* console;
    int w, h;
  } sizes[] = {{con, 220, 140}, {con_mini, 112, 72}, {con_tini, 112, 72}, {mesg, 33, 3},
               {load, 128, 91}, {widget_1, 4, 1},    {panel, 128, 21},    {r_panel, 18, 70}};
  for (const Size& s : sizes) {
    EXPECT_EQ(s.console->getWidth(), s.w);
    EXPECT_EQ(s.console->getHeight(), s.h);
  }
  EXPECT_EQ(fov_map->getWidth(), 110);
  EXPECT_EQ(fov_map_mons->getHeight(), 70);
  EXPECT_EQ(color_dark_groundF, TCODColor::grey);
  EXPECT_EQ(monsterdead, TCODColor::darkGreen);
  EXPECT_EQ(color_light_ground, TCODColor(50, 50, 150));
  EXPECT_EQ(orc, TCODColor(0, 200, 0));
  EXPECT_EQ(troll, TCODColor(0, 255, 0));
  EXPECT_EQ(TCODConsole::root->getWidth(), win_x);
  EXPECT_EQ(TCODConsole::root->getHeight(), win_y);
}

TEST(Globals, TuningValues) {
  EXPECT_EQ(ROOM_MAX_SIZE, 10);
  EXPECT_EQ(ROOM_MIN_SIZE, 6);
  EXPECT_EQ(MAX_ROOMS, 30);
  EXPECT_EQ(MAX_ROOM_MONSTERS, 3);
  EXPECT_EQ(MAX_TOTAL_MONSTERS, 80);
  EXPECT_TRUE(FOV_LIGHT_WALLS);
  EXPECT_EQ(FOV_ALGO, 0);
  EXPECT_EQ(TORCH_RADIUS, 10);
  EXPECT_EQ(MON_RADIUS, 8);
  EXPECT_EQ(BAR_WIDTH, 20);
}

class Start_of_play : public Game_fixture {};

// A global that the start of play gives another value than the game's own starts the tests
// elsewhere than the game; the level must be kept, for start-up sets the start of play after the
// first level. That a global added later goes back too is Start_values'.
TEST_F(Start_of_play, PutsBackEveryGlobalPlayChangesButTheLevel) {
  struct Global {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> as_started;
  };
  auto value = [](const char* name, auto& global, auto dirty, auto started) {
    return Global{name, [&global, dirty] { global = dirty; },
                  [&global, started] { return global == started; }};
  };
  TCODConsole* const map_surface = con;
  const Global globals[] = {
      value("TORCH_RADIUS", TORCH_RADIUS, 3, 10),
      value("orc", orc, TCODColor::blue, TCODColor(0, 200, 0)),
      value("con", con, con_mini, map_surface),
      value("blood", blood, TCODColor::blue, TCODColor(255, 0, 0)),
      {"msg_log_list", [] { msg_log_list.emplace_back(); }, [] { return msg_log_list.empty(); }},
      {"myvector", [] { myvector.push_back(nullptr); },
       [] { return myvector == std::vector<Object_player*>{&player}; }},
      {"tempnumbers", [] { tempnumbers.emplace_back(); }, [] { return tempnumbers.empty(); }},
      value("bigg", bigg, VIEW_TILES, VIEW_ASCII),
      value("bigg2", bigg2, 1, 0),
      value("bigg3", bigg3, 1, 0),
      value("stance_pos", stance_pos, 2, 1),
      value("revealdungeon", revealdungeon, true, false),
      value("debug", debug, true, false),
      value("fov_recompute", fov_recompute, false, true),
      value("off_xx", off_xx, 7, 0),
      value("off_yy", off_yy, 8, 0),
      {"mousez",
       [] {
         mousez.cx = 5;
         mousez.lbutton = true;
       },
       [] {
         const TCOD_mouse_t none{};
         return std::memcmp(&mousez, &none, sizeof none) == 0;
       }},
      value("game_state", game_state, dead, playing),
      value("alreadydead", alreadydead, 1, 0),
      value("m_x", m_x, 1, 0),
      value("m_y", m_y, -1, 0),
      // The level's.
      {"map_array", [] { map_array.assign(MAP_WIDTH * MAP_HEIGHT, Tile(0, 0)); },
       [] {
         return std::none_of(map_array.begin(), map_array.end(), [](const Tile& t) { return t.blocked; });
       }},
      {"monvector", [] { monvector.assign(2, spawn_monster(3, 4, true)); },
       [] { return monvector.size() == 2; }},
      value("killall", killall, 2, 2),
      value("init", init, 3, 3),
  };
  for (const Global& g : globals) g.dirty();
  Object_player expected = *player_at_static_init;
  expected.x = 3;
  expected.y = 4;
  std::strcpy(expected.name, "Playername");
  expected.bg_color = color_dark_ground;
  expected.move_points = PLAYER_MOVE_POINTS;
  expected.spd = 6;
  std::strcpy(player.name, "Dirty");
  player.x = expected.x;
  player.y = expected.y;
  player.glyph = 'X';
  player.color = TCODColor::red;
  player.bg_color = TCODColor::blue;
  player.spare_value = 9;
  player.blood_carried = 7;
  player.blocks = true;
  player.fighter = Fighter(1, 2, 3, 4);
  player.fighter.hp = 0;
  for (int i = 0; i < 27; ++i) stat_field(player.stats, i) = i + 1;
  player.move_points = 1;
  player.spd = 2;
  player.initiative = 3;
  player.initiative_total = 4;

  set_start_of_play();

  for (const Global& g : globals) EXPECT_TRUE(g.as_started()) << g.name;
  EXPECT_STREQ(player.name, expected.name);
  EXPECT_EQ(player.x, expected.x) << "the player's cell is the level's";
  EXPECT_EQ(player.y, expected.y);
  EXPECT_EQ(player.glyph, expected.glyph);
  EXPECT_EQ(player.color, expected.color);
  EXPECT_EQ(player.bg_color, expected.bg_color);
  EXPECT_EQ(player.spare_value, expected.spare_value);
  EXPECT_EQ(player.blood_carried, expected.blood_carried);
  EXPECT_EQ(player.blocks, expected.blocks);
  EXPECT_EQ(player.fighter.spare_stat, expected.fighter.spare_stat);
  EXPECT_EQ(player.fighter.max_hp, expected.fighter.max_hp);
  EXPECT_EQ(player.fighter.hp, expected.fighter.hp);
  EXPECT_EQ(player.fighter.defense, expected.fighter.defense);
  EXPECT_EQ(player.fighter.power, expected.fighter.power);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(stat_field(player.stats, i), stat_field(expected.stats, i)) << i;
  EXPECT_EQ(player.move_points, expected.move_points);
  EXPECT_EQ(player.spd, expected.spd);
  EXPECT_EQ(player.initiative, expected.initiative);
  EXPECT_EQ(player.initiative_total, expected.initiative_total);
}

namespace {

constexpr uint32_t START_UP_SEED = 4242;

// The state static initialisation leaves, as far as the tests have changed it.
void restore_static_initialisation() {
  restore_play_globals();
  // No level yet.
  player.x = player_at_static_init->x;
  player.y = player_at_static_init->y;
  monvector.clear();
  map_array.clear();
  init = 0;
  killall = 0;
  // View maps that agree with no level, so that start-up must fill them.
  fov_map->clear(true, true);
  fov_map_mons->clear(true, true);
}

// What start_up() left, as the process that ran it saw it.
struct Start_up_result {
  struct {
    char name[20];
    TCODColor color, bg_color;
    char glyph;
    int x, y, move_points, spd, hp, max_hp, defense, power, blood_carried, mental, psychic_speed;
  } player;
  bool myvector_is_the_player;
  int game_state, init, killall, monsters;
  bool fov_recompute;
  int replay_x, replay_y, replay_monsters;  // make_map from the same generator state
  int tiles_unlike_replay, views_unlike_tiles;
  int root_w, root_h;
  bool fullscreen;
  char title[16];
  int tile_w, tile_h, tiles;
  int drawn[4];  // the sheet tiles of the codes below
  int flush_ms;  // five flushes
};
static_assert(std::is_trivially_copyable_v<Start_up_result>, "sent through a pipe as bytes");
const int DRAWN_CODES[4] = {'A', WALL_OPEN_CORNER, TILE_TL_BASE + TILE_PLAYER, TINY_BLOCK_BASE + 15};

Start_up_result run_start_up() {
  Start_up_result r{};
  if (chdir(game_folder().c_str()) != 0) return r;  // the game runs from its folder
  restore_static_initialisation();
  seed_generator(START_UP_SEED);
  {
    Stdout_capture out;
    start_up();
  }
  std::memcpy(r.player.name, player.name, sizeof(r.player.name));
  r.player.color = player.color;
  r.player.bg_color = player.bg_color;
  r.player.glyph = player.glyph;
  r.player.x = player.x;
  r.player.y = player.y;
  r.player.move_points = player.move_points;
  r.player.spd = player.spd;
  r.player.hp = player.fighter.hp;
  r.player.max_hp = player.fighter.max_hp;
  r.player.defense = player.fighter.defense;
  r.player.power = player.fighter.power;
  r.player.blood_carried = player.blood_carried;
  r.player.mental = player.stats.mental;
  r.player.psychic_speed = player.stats.psychic_speed;
  r.myvector_is_the_player = myvector == std::vector<Object_player*>{&player};
  r.game_state = game_state;
  r.init = init;
  r.killall = killall;
  r.monsters = static_cast<int>(monvector.size());
  r.fov_recompute = fov_recompute;

  const std::vector<Tile> level = map_array;
  Object_player replay = *player_at_static_init;
  monvector.clear();
  init = 0;
  seed_generator(START_UP_SEED);
  {
    Stdout_capture out;
    make_map(replay);
  }
  r.replay_x = replay.x;
  r.replay_y = replay.y;
  r.replay_monsters = static_cast<int>(monvector.size());
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const Tile& t = level[tile_index(x, y)];
      r.tiles_unlike_replay += t.blocked != map_array[tile_index(x, y)].blocked;
      for (TCODMap* m : {fov_map, fov_map_mons})
        r.views_unlike_tiles += m->isTransparent(x, y) == t.block_sight || m->isWalkable(x, y) == t.blocked;
    }
  }

  if (!TCODConsole::root) return r;
  r.root_w = TCODConsole::root->getWidth();
  r.root_h = TCODConsole::root->getHeight();
  r.fullscreen = TCODConsole::isFullscreen();
  if (SDL_Window* window = TCOD_sys_get_sdl_window())
    std::snprintf(r.title, sizeof(r.title), "%s", SDL_GetWindowTitle(window));
  if (TCOD_Tileset* tileset = TCOD_get_default_tileset()) {
    r.tile_w = tileset->tile_width;
    r.tile_h = tileset->tile_height;
    r.tiles = tileset->tiles_count;
    for (int i = 0; i < 4; ++i) {
      int code = DRAWN_CODES[i];
      r.drawn[i] = code < tileset->character_map_length ? tileset->character_map[code] : -1;
    }
    TCOD_tileset_delete(tileset);
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) TCODConsole::flush();
  r.flush_ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
          .count());
  return r;
}

// Runs start_up() in a child process, which sends back what it left; false when the child failed.
bool start_up_in_child(Start_up_result& result) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Start_up_result r = run_start_up();
    ssize_t written = write(fds[1], &r, sizeof(r));
    _exit(written == static_cast<ssize_t>(sizeof(r)) ? 0 : 1);
  }
  close(fds[1]);
  size_t got = 0;
  char* bytes = reinterpret_cast<char*>(&result);
  while (pid > 0 && got < sizeof(result)) {
    ssize_t n = read(fds[0], bytes + got, sizeof(result) - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return pid > 0 && got == sizeof(result) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Guards against a wrong value left by start_up() itself, or a start value it does not set.
// It runs in a child process: it opens a root console of its own in place of the tests' one.
TEST(Start_up, LeavesThePlayerTheFirstLevelAndTheWindow) {
  Start_up_result r{};
  ASSERT_TRUE(start_up_in_child(r));

  EXPECT_STREQ(r.player.name, "Playername");
  EXPECT_EQ(r.player.bg_color, color_dark_ground);
  EXPECT_EQ(r.player.color, TCODColor::white);
  EXPECT_EQ(r.player.glyph, '@');
  EXPECT_EQ(r.player.move_points, PLAYER_MOVE_POINTS);
  EXPECT_EQ(r.player.spd, 6);
  EXPECT_EQ(r.player.hp, 30);
  EXPECT_EQ(r.player.max_hp, 30);
  EXPECT_EQ(r.player.defense, 2);
  EXPECT_EQ(r.player.power, 5);
  EXPECT_EQ(r.player.mental, 0);
  EXPECT_EQ(r.player.psychic_speed, 0);
  EXPECT_EQ(r.player.blood_carried, 0);
  EXPECT_TRUE(r.myvector_is_the_player);
  EXPECT_EQ(r.game_state, playing);
  EXPECT_TRUE(r.fov_recompute);

  // The first level, built once and without a loading screen, as a replay builds it.
  EXPECT_EQ(r.init, 1);
  EXPECT_EQ(r.monsters, r.replay_monsters);
  EXPECT_EQ(r.killall, r.monsters);
  EXPECT_EQ(r.player.x, r.replay_x) << "the centre of the first room";
  EXPECT_EQ(r.player.y, r.replay_y);
  EXPECT_EQ(r.tiles_unlike_replay, 0);
  EXPECT_EQ(r.views_unlike_tiles, 0) << "both view maps agree with the first level";

  // The window, its font sheet and the game's own glyph codes.
  EXPECT_EQ(r.root_w, win_x);
  EXPECT_EQ(r.root_h, win_y);
  EXPECT_FALSE(r.fullscreen);
  EXPECT_STREQ(r.title, "Kyr");
  EXPECT_EQ(r.tile_w, 8);
  EXPECT_EQ(r.tile_h, 8);
  EXPECT_EQ(r.tiles, 16 * 256) << "terminal.png, 16 columns of 256 cells";
  const int sheet_tiles[4] = {65 * 16, 232 * 16, 16 * 16 + 10, 31 * 16 + 2};  // row * 16 + column
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.drawn[i], sheet_tiles[i]) << "code " << DRAWN_CODES[i];

  // 20 frames a second: five flushes span at least four frame times, less a little for the
  // clock's rounding (a lower bound only).
  EXPECT_GE(r.flush_ms, 4 * 1000 / LIMIT_FPS - 20);
}

namespace {

// A pipe of one page, full, that nobody reads: Linux hands out pipes this small past a user's
// soft limit of pipe pages. Its write end becomes each of the descriptors given; returns its read
// end, made non-blocking.
int full_small_pipe_on(std::initializer_list<int> fds) {
  int ends[2];
  if (pipe(ends) != 0 || fcntl(ends[1], F_SETPIPE_SZ, 4096) < 0) std::_Exit(3);
  const std::string filler(4095, 'x');
  if (write(ends[1], (filler + '\n').data(), 4096) != 4096) std::_Exit(3);
  for (int fd : fds) dup2(ends[1], fd);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  return ends[0];
}

// In a child process, the game as it starts: no window yet (the tests' own closed), in the
// game's folder, with the state static initialisation leaves.
void as_the_game_starts() {
  close_root_console();
  if (chdir(game_folder().c_str()) != 0) std::_Exit(3);
  restore_static_initialisation();
}

// Waits up to 5 s for test() to turn true; whether it did.
bool within_5_s(const std::function<bool()>& test) {
  for (int i = 0; i < 500 && !test(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return test();
}

}  // namespace

// Guards against a quit signal during start-up that still opened the window: start-up looks
// for a quit right before SDL's video starts, and ends there.
TEST(Start_up, QuitSignalDuringStartUpOpensNoWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        as_the_game_starts();
        guard_process();
        raise(SIGTERM);
        bool quit = false;
        try {
          Stdout_capture out;
          start_up();
        } catch (const Quit_request&) {
          quit = true;
        }
        std::_Exit(quit && SDL_WasInit(SDL_INIT_VIDEO) == 0 && !TCOD_sys_get_sdl_window() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against a game that runs invisibly and never ends: SDL falls back to a driver that shows
// nothing (here its offscreen driver, which nothing in the environment asks for, while the look
// before SDL starts found a display) and start-up opens the window there. Start-up refuses with
// the driver's name, before any window.
TEST(Start_up, FallBackToADriverThatShowsNothingIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        as_the_game_starts();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
        // A compositor's connection handed over: the look before SDL starts takes it as a display.
        setenv("WAYLAND_SOCKET", "3", 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string line;
        try {
          Stdout_capture out;
          start_up();
        } catch (const Start_up_failed& failed) {
          line = failed.message;
        }
        const bool right = line.find(
                               "no display was found: SDL fell back to its offscreen driver, which shows "
                               "nothing; run the game in a desktop session") != std::string::npos &&
                           !TCOD_sys_get_sdl_window();
        if (!right) std::fprintf(stderr, "line: %s\n", line.c_str());
        std::_Exit(right ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against a start-up failure's line written above the trace, where a reader of both
// (`kyr 2>&1 | less`) missed it among the first level's lines, and against a display check made
// before the first level, whose trace then went missing. With no display the game writes the
// first level's trace, then the one line, last.
TEST(Way_out, NoDisplayTheFirstLevelsTraceThenTheFailuresLineLast) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        const int report = dup(STDERR_FILENO);
        as_the_game_starts();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
        FILE* both = std::tmpfile();
        if (!both || dup2(fileno(both), STDOUT_FILENO) < 0 || dup2(fileno(both), STDERR_FILENO) < 0)
          std::_Exit(3);
        const int status = kyr_main();
        std::rewind(both);
        std::vector<std::string> lines;
        for (char line[4096]; std::fgets(line, sizeof line, both);) lines.emplace_back(line);
        auto failure = [](const std::string& line) { return line.rfind("kyr: cannot start: ", 0) == 0; };
        const std::string wrong = status != 1                         ? "exit status not 1"
                                  : lines.size() < 2                  ? "fewer than two lines"
                                  : lines.front() != "num_rooms: 0\n" ? "no first level first"
                                  : !failure(lines.back())            ? "the failure's line not last"
                                  : std::count_if(lines.begin(), lines.end(), failure) != 1
                                      ? "not one failure line"
                                      : "";
        if (!wrong.empty())
          dprintf(report, "%s; first line: %s", wrong.c_str(), lines.empty() ? "" : lines[0].c_str());
        std::_Exit(wrong.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Guards against a way out that waits for a stalled reader with the window still open: the
// window stayed on the screen after its close for as long as the reader stalled. The window is
// gone while the rest of the trace still waits for the reader.
TEST(Way_out, WindowClosesBeforeTheTraceIsFinished) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(20);
        as_the_game_starts();
        const int reader = full_small_pipe_on({STDOUT_FILENO});
        std::atomic<bool> ended{false};
        bool closed_while_waiting = false;
        std::thread watcher([&]() {
          // A close at the title menu; the reader reads only once the window has gone, or 5 s on.
          if (within_5_s([]() { return TCOD_sys_get_sdl_window() != nullptr; })) push_quit();
          closed_while_waiting = within_5_s([]() { return SDL_WasInit(SDL_INIT_VIDEO) == 0; }) && !ended;
          char chunk[4096];
          while (!ended) {
            if (read(reader, chunk, sizeof chunk) <= 0)
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        });
        const int status = kyr_main();
        ended = true;
        watcher.join();
        std::_Exit(status == 0 && closed_while_waiting ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// With stdout and stderr on one full pipe that nobody reads, a start-up failure blocked for good
// writing its line: no quit signal ended it, only SIGKILL. A quit signal ends it with the
// failure's status.
TEST(Way_out, QuitSignalEndsTheWaitToWriteTheFailuresLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(10);
        // A folder with no font sheet, made and removed in the child, which never returns here.
        namespace fs = std::filesystem;
        const fs::path empty = fs::temp_directory_path() / ("kyr_no_font_" + std::to_string(getpid()));
        fs::create_directories(empty);
        if (chdir(empty.c_str()) != 0) std::_Exit(3);  // no font sheet: start-up fails
        full_small_pipe_on({STDOUT_FILENO, STDERR_FILENO});
        std::thread sender([]() {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          raise(SIGTERM);
        });
        const int status = kyr_main();
        sender.join();
        std::error_code ignored;
        fs::remove(empty, ignored);
        std::_Exit(status == 1 ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}
