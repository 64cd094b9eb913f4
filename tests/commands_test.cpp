// The two key dispatchers, the regenerate-and-revive command and the dig prompt.
#include "play/commands.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "platform/platform.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

class Commands : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    in_the_room();
  }
  // The player at (20, 20) in a room of floor from (10, 10) to (30, 30).
  static void in_the_room() {
    carve(10, 10, 30, 30);
    refill_fov();
    player.x = 20;
    player.y = 20;
  }
};

bool starts_with(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += starts_with(l, prefix);
  return n;
}

// Scripts the dig prompt: each wait gets the next key press, with the given arrows held meanwhile.
struct Dig_script {
  struct Press {
    std::function<void()> push;
    std::set<TCOD_keycode_t> held;
  };
  std::vector<Press> presses;
  size_t next = 0;
  std::set<TCOD_keycode_t> held;

  void install() {
    wait_idle_hook = [this]() {
      if (next < presses.size()) {
        held = presses[next].held;
        presses[next++].push();
      }
    };
    key_held_hook = [this](TCOD_keycode_t k) { return held.count(k) > 0; };
  }
};

Dig_script::Press arrow_press(TCOD_keycode_t vk, std::set<TCOD_keycode_t> held) {
  return {[vk]() { push_key(vk); }, held};
}

// One key press to inject: a letter (vk TCODK_CHAR) or another key, typed or auto-repeated.
struct Key_event {
  TCOD_keycode_t vk;
  char letter;
  bool repeat;
};

void push_key_event(const Key_event& e) {
  if (e.vk == TCODK_CHAR) {
    push_letter(e.letter, true, e.repeat);
  } else {
    push_key(e.vk, e.repeat);
  }
}

}  // namespace

namespace {
enum Mode { normal, combat };
struct DispatcherTable_case {
  Mode mode;
  bool dead;
  const char* key;  // a letter, "none", "up" or "other"
  int result;
  bool flips_reveal;
  bool flips_debug;
  bool regenerates;
  bool position_line;
  int m_x_after, m_y_after;  // 7: left as they were
};
const DispatcherTable_case DispatcherTable_cases[] = {
    {normal, false, "none", no_turn, false, false, false, false, 0, 0},
    {normal, false, "q", quit, false, false, false, false, 7, 7},
    {normal, false, "x", no_turn, false, false, false, false, 0, 0},
    {normal, false, "v", no_turn, true, false, false, false, 0, 0},
    {normal, false, "d", no_turn, false, true, false, false, 0, 0},
    {normal, false, "r", no_turn, false, false, true, false, 0, 0},
    {normal, false, "up", took_turn, false, false, false, false, 0, -1},
    {normal, false, "other", no_turn, false, false, false, false, 0, 0},
    {normal, true, "none", took_turn, false, false, false, false, 7, 7},
    {normal, true, "q", quit, false, false, false, false, 7, 7},
    {normal, true, "x", took_turn, false, false, false, false, 7, 7},
    {normal, true, "v", took_turn, true, false, false, false, 7, 7},
    {normal, true, "d", took_turn, false, true, false, false, 7, 7},
    // The revive makes the player live again before the game-state test.
    {normal, true, "r", no_turn, false, false, true, false, 0, 0},
    {normal, true, "up", took_turn, false, false, false, false, 7, 7},
    {normal, true, "other", took_turn, false, false, false, false, 7, 7},
    {combat, false, "none", no_turn, false, false, false, false, 0, 0},
    {combat, false, "x", end_combat, false, false, false, false, 7, 7},
    {combat, false, "q", quit2, false, false, false, false, 7, 7},
    {combat, false, "v", no_turn, false, false, false, false, 0, 0},
    {combat, false, "d", no_turn, false, true, false, false, 0, 0},
    {combat, false, "r", end_combat, false, false, true, false, 0, 0},
    {combat, false, "up", took_turn, false, false, false, true, 0, -1},
    {combat, false, "other", no_turn, false, false, false, false, 0, 0},
    {combat, true, "none", took_turn, false, false, false, true, 7, 7},
    {combat, true, "x", end_combat, false, false, false, false, 7, 7},
    {combat, true, "q", quit2, false, false, false, false, 7, 7},
    {combat, true, "v", took_turn, false, false, false, true, 7, 7},
    {combat, true, "d", took_turn, false, true, false, true, 7, 7},
    {combat, true, "r", end_combat, false, false, true, false, 0, 0},
    {combat, true, "up", took_turn, false, false, false, true, 7, 7},
    {combat, true, "other", took_turn, false, false, false, true, 7, 7},
};
// The dispatcher, the player's state and the key: "handle_combat dead up".
std::string description(const DispatcherTable_case& c) {
  return std::string(c.mode == normal ? "handle_keys " : "handle_combat ") + (c.dead ? "dead " : "alive ") +
         c.key;
}
// GoogleTest's lines about a case show its description, not the row's bytes.
void PrintTo(const DispatcherTable_case& c, std::ostream* os) { *os << description(c); }
class DispatcherTable : public Commands, public testing::WithParamInterface<DispatcherTable_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Commands, DispatcherTable, testing::ValuesIn(DispatcherTable_cases),
                         [](const testing::TestParamInfo<DispatcherTable_case>& info) {
                           return case_name(description(info.param));
                         });

// The twins: every key in each dispatcher, with the player alive and dead.
TEST_P(DispatcherTable, Case) {
  const DispatcherTable_case& c = GetParam();
  SCOPED_TRACE(description(c));
  if (c.dead) {
    game_state = dead;
    alreadydead = 1;
  }
  m_x = 7;
  m_y = 7;
  player.blood_carried = 3;
  std::string key = c.key;
  if (key == "up") {
    push_key(TCODK_UP);
  } else if (key == "other") {
    push_letter('a');
  } else if (key != "none") {
    push_letter(key[0]);
  }

  Stdout_capture out;
  int result = c.mode == normal ? handle_keys(player) : handle_combat(player);
  std::vector<std::string> lines = out.lines();

  EXPECT_EQ(result, c.result);
  EXPECT_EQ(revealdungeon, c.flips_reveal);
  EXPECT_EQ(debug, c.flips_debug);
  if (c.regenerates) {
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], " Monster array: 0");
    EXPECT_EQ(lines[1], " Monster array: 0");
  } else {
    EXPECT_EQ(count_prefix(lines, " Monster array: "), 0);
  }
  EXPECT_EQ(count_prefix(lines, "player.x: "), c.position_line ? 1 : 0);
  if (c.position_line) {
    EXPECT_EQ(lines.back(), "player.x: 20 player.y: 20");
  }
  EXPECT_EQ(m_x, c.m_x_after);
  EXPECT_EQ(m_y, c.m_y_after);
  bool stepped = key == "up" && !c.dead;
  EXPECT_EQ(player.blood_carried, c.regenerates ? 0 : stepped ? 2 : 3);
  EXPECT_EQ(game_state, c.dead && !c.regenerates ? dead : playing);
  drain_events();
}

// libtcod follows a letter with a TEXT event; it must not count as a second key.
TEST_F(Commands, OneLetterPressIsOneCommand) {
  push_letter('d');
  EXPECT_EQ(handle_keys(player), no_turn);
  EXPECT_TRUE(debug);
  push_letter('v');
  EXPECT_EQ(handle_combat(player), no_turn);
  EXPECT_EQ(handle_combat(player), no_turn);
  EXPECT_TRUE(debug);
  EXPECT_FALSE(revealdungeon);
  EXPECT_EQ(handle_keys(player), no_turn);
  EXPECT_TRUE(debug);
}

// Guards against the toggles' pause changing length or going missing: 'v' and 'd' ask the
// platform for 100 ms each, in the dispatcher of each mode that has them.
TEST_F(Commands, TogglesPauseFor100Ms) {
  enum Mode { normal, combat };
  struct Case {
    Mode mode;
    char letter;
    std::vector<int> pauses;
  } cases[] = {
      {normal, 'v', {100}}, {normal, 'd', {100}}, {combat, 'd', {100}}, {combat, 'v', {}}, {normal, 'a', {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.mode == normal ? "handle_keys " : "handle_combat ") << c.letter);
    drain_events();
    Pause_recorder recorder;
    push_letter(c.letter);
    Stdout_capture out;
    c.mode == normal ? handle_keys(player) : handle_combat(player);
    EXPECT_EQ(recorder.asked(), c.pauses);
  }
}

// Each arrow must record its own step and lower the carried blood by one.
TEST_F(Commands, ArrowKeysGiveTheirSteps) {
  struct Case {
    TCOD_keycode_t vk;
    int dx, dy;
  } cases[] = {{TCODK_UP, 0, -1}, {TCODK_DOWN, 0, 1}, {TCODK_LEFT, -1, 0}, {TCODK_RIGHT, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    push_key(c.vk);
    EXPECT_EQ(handle_keys(player), took_turn);
    EXPECT_EQ(m_x, c.dx);
    EXPECT_EQ(m_y, c.dy);
    drain_events();  // libtcod answers the poll after a key press with an empty one
  }
  EXPECT_EQ(player.x, 20) << "the dispatcher moves nobody";
  EXPECT_EQ(player.blood_carried, -4) << "footprints fade by one per arrow, below 0 too";
}

// The revive resets exactly what it should, and both view maps match the new level.
TEST_F(Commands, RegenerateRevivesTheDeadPlayer) {
  add_monster(12, 12);
  add_monster(13, 12);
  add_monster(14, 12, true);
  game_state = dead;
  alreadydead = 1;
  player.fighter.hp = -3;
  player.fighter.power = 7;
  player.glyph = 'X';
  player.move_points = 2;
  player.blood_carried = 4;
  revealdungeon = true;
  msg_log_list.push_back(msg_log());

  Stdout_capture out;
  regenerate_and_revive();
  std::vector<std::string> lines = out.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Monster array: 3");
  EXPECT_EQ(lines[1], " Monster array: 0");

  EXPECT_EQ(player.fighter.hp, 30);
  EXPECT_EQ(player.fighter.max_hp, 30);
  EXPECT_EQ(player.fighter.power, 7) << "only hp is reset";
  EXPECT_EQ(player.glyph, '@');
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS);
  EXPECT_EQ(player.blood_carried, 0);
  EXPECT_EQ(game_state, playing);
  EXPECT_EQ(alreadydead, 0);
  EXPECT_TRUE(revealdungeon);
  EXPECT_EQ(msg_log_list.size(), 1u);
  EXPECT_FALSE(monvector.empty()) << "the new level has its own monsters";
  EXPECT_FALSE(tile_at(player.x, player.y).blocked);
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const Tile& t = map_array[tile_index(x, y)];
      ASSERT_EQ(fov_map->isWalkable(x, y), !t.blocked) << x << "," << y;
      ASSERT_EQ(fov_map_mons->isWalkable(x, y), !t.blocked) << x << "," << y;
      ASSERT_EQ(fov_map_mons->isTransparent(x, y), !t.block_sight) << x << "," << y;
    }
  }
}

// The dig opens one tile, on the player's map only: an arrow press digs its own way, any other
// press the first arrow held (Up, Down, Left, Right), so that a tapped arrow already released
// still digs.
TEST_F(Commands, DigOpensTheTileOfTheArrowPressedOrHeld) {
  struct Case {
    TCOD_keycode_t press;
    std::set<TCOD_keycode_t> held;
    const char* line;
    int tx, ty;
  } cases[] = {
      {TCODK_UP, {}, "Dig up.", 20, 19},
      {TCODK_DOWN, {}, "Dig down.", 20, 21},
      {TCODK_LEFT, {}, "Dig left.", 19, 20},
      {TCODK_RIGHT, {}, "Dig right.", 21, 20},
      {TCODK_LEFT, {TCODK_UP}, "Dig left.", 19, 20},
      {TCODK_SPACE, {TCODK_UP, TCODK_LEFT}, "Dig up.", 20, 19},
      {TCODK_SPACE, {TCODK_RIGHT, TCODK_DOWN}, "Dig down.", 20, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset_globals();
    carve(20, 20, 20, 20);  // the player's cell, walled in
    refill_fov();
    player.x = 20;
    player.y = 20;
    Dig_script script;
    script.presses.push_back(arrow_press(c.press, c.held));
    script.install();
    push_letter('p');
    Stdout_capture out;
    EXPECT_EQ(handle_keys(player), took_turn);
    EXPECT_EQ(out.lines(), std::vector<std::string>{c.line});
    for (int y = 19; y <= 21; ++y) {
      for (int x = 19; x <= 21; ++x) {
        bool dug = x == c.tx && y == c.ty;
        bool open = dug || (x == 20 && y == 20);
        EXPECT_EQ(tile_at(x, y).blocked, !open) << x << "," << y;
        EXPECT_EQ(tile_at(x, y).block_sight, !open) << x << "," << y;
        EXPECT_EQ(fov_map->isWalkable(x, y), open) << x << "," << y;
        // The monsters' map keeps the old wall until the next regeneration.
        EXPECT_EQ(fov_map_mons->isWalkable(x, y), x == 20 && y == 20) << x << "," << y;
      }
    }
    EXPECT_TRUE(fov_recompute);
    EXPECT_EQ(m_x, 0);
    EXPECT_EQ(m_y, 0);
    EXPECT_EQ(row_text(mesg, 1, 1, 4), "    ") << "the prompt box is cleared";
  }
}

// A key press with no arrow held must not dig, nor end the prompt.
TEST_F(Commands, DigWaitsAgainWhenNoArrowIsHeld) {
  Dig_script script;
  script.presses.push_back({[]() { push_letter('a'); }, {}});
  script.presses.push_back({[]() { push_key(TCODK_SPACE); }, {}});
  script.presses.push_back(arrow_press(TCODK_LEFT, {TCODK_LEFT}));
  script.install();
  Stdout_capture out;
  dig_prompt();
  EXPECT_EQ(out.lines(), std::vector<std::string>{"Dig left."});
  EXPECT_EQ(script.next, 3u);
}

// The prompt box must be on screen before the wait, placed as the message box places it: with the
// player on row 63 it is at the top, at (73, 1) on con.
TEST_F(Commands, DigPromptShowsItsBoxClearOfThePlayer) {
  carve(10, 10, 30, 68);
  refill_fov();
  player.x = 20;
  player.y = 63;
  std::string shown;
  Dig_script script;
  script.presses.push_back({[&]() {
                              shown = row_text(TCODConsole::root, 74, 2, 31);
                              push_key(TCODK_UP);
                            },
                            {TCODK_UP}});
  script.install();
  Stdout_capture out;
  dig_prompt();
  EXPECT_EQ(shown, "Give a direction to dig dungeon");
}

// A dig at the map's edge towards the outside must not write a tile of the neighbouring row.
TEST_F(Commands, DigAtTheMapEdgeChangesNoTile) {
  struct Case {
    int x, y;
    TCOD_keycode_t vk;
  } cases[] = {{0, 20, TCODK_LEFT}, {109, 20, TCODK_RIGHT}, {20, 0, TCODK_UP}, {20, 69, TCODK_DOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    reset_globals();
    carve(c.x, c.y, c.x, c.y);
    refill_fov();
    player.x = c.x;
    player.y = c.y;
    std::vector<bool> before;
    for (const Tile& t : map_array) before.push_back(t.blocked);
    Dig_script script;
    script.presses.push_back(arrow_press(c.vk, {c.vk}));
    script.install();
    Stdout_capture out;
    dig_prompt();
    std::vector<bool> after;
    for (const Tile& t : map_array) after.push_back(t.blocked);
    EXPECT_EQ(after, before);
    EXPECT_EQ(out.lines().size(), 1u);
  }
}

// Guards against a prompt's wait that drops the keys pending at its start, losing an arrow typed
// right after the 'p' and leaving the prompt open; and against a repeat of a held 'p' taken for a
// key typed at the prompt, which digs the way of the arrow held and leaves that arrow's press to
// step as well. The keys after the 'p' are queued with it, or at the prompt's first look at the
// queue; no arrow is held unless the case says so.
TEST_F(Commands, DigTakesTheArrowTypedRightAfterP) {
  struct Case {
    const char* name;
    bool at_prompt;  // the repeats and the arrow come while the prompt waits
    int p_repeats;   // auto-repeats of 'p' ahead of the arrow
    TCOD_keycode_t arrow;
    std::set<TCOD_keycode_t> held;
    const char* line;
  } cases[] = {
      {"p and an arrow in one pass", false, 0, TCODK_DOWN, {}, "Dig down."},
      {"p held, its repeats and an arrow in one pass", false, 3, TCODK_LEFT, {}, "Dig left."},
      {"p held at the prompt, then an arrow held", true, 2, TCODK_RIGHT, {TCODK_RIGHT}, "Dig right."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    in_the_room();
    auto push_the_rest = [&c]() {
      for (int i = 0; i < c.p_repeats; ++i) push_letter('p', true, true);
      push_key(c.arrow);
    };
    // A prompt that never sees the arrow fails the case instead of waiting for good.
    int turns = 0;
    wait_idle_hook = [&]() {
      if (++turns == 1 && c.at_prompt) push_the_rest();
      if (turns == 50) push_quit();
    };
    key_held_hook = [&c](TCOD_keycode_t k) { return c.held.count(k) > 0; };
    push_letter('p');
    if (!c.at_prompt) push_the_rest();
    Stdout_capture out;
    std::vector<int> results;
    try {
      for (int pass = 0; pass < 4; ++pass) results.push_back(handle_keys(player));
    } catch (const Quit_request&) {
      ADD_FAILURE() << "the prompt waited for another key";
      drain_events();
    }
    EXPECT_EQ(out.lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(results, (std::vector<int>{took_turn, no_turn, no_turn, no_turn})) << "one dig, then nothing";
  }
}

// Guards against a lone auto-repeat of the held 'p' reaching the prompt's wait being taken for a
// key typed at the prompt: with an arrow still held from walking, that arrow dug ("Dig left.")
// before the arrow pressed next ("Dig up.") was looked at. Each case is the events the prompt
// finds at each look at the queue, with the arrows held meanwhile; Left is held throughout.
TEST_F(Commands, DigPassesOverTheRepeatsOfItsOwnP) {
  struct Look {
    std::vector<Key_event> events;
    std::set<TCOD_keycode_t> held;
  };
  struct Case {
    const char* name;
    std::vector<Key_event> with_p;  // queued behind the 'p', in its pass
    std::vector<Look> looks;
    const char* line;
  };
  const std::set<TCOD_keycode_t> walking = {TCODK_LEFT};
  const std::set<TCOD_keycode_t> and_up = {TCODK_LEFT, TCODK_UP};
  const Key_event p_repeat = {TCODK_CHAR, 'p', true};
  const Key_event up = {TCODK_UP, 0, false};
  const Case cases[] = {
      {"one repeat of p alone, then Up", {}, {{{p_repeat}, walking}, {{up}, and_up}}, "Dig up."},
      {"a repeat of p at each look, then Up",
       {},
       {{{p_repeat}, walking}, {{p_repeat}, walking}, {{p_repeat}, walking}, {{up}, and_up}},
       "Dig up."},
      {"one repeat of p queued behind it, then Up", {p_repeat}, {{{}, walking}, {{up}, and_up}}, "Dig up."},
      {"a repeat of p and Up at one look", {}, {{{p_repeat, up}, and_up}}, "Dig up."},
      // A new press of 'p' is a key typed at the prompt: the arrow held digs.
      {"p typed again", {}, {{{{TCODK_CHAR, 'p', false}}, walking}, {{up}, and_up}}, "Dig left."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    in_the_room();
    std::set<TCOD_keycode_t> held = walking;
    size_t look = 0;
    // A prompt that never digs fails the case instead of waiting for good.
    wait_idle_hook = [&]() {
      if (look < c.looks.size()) {
        held = c.looks[look].held;
        for (const Key_event& e : c.looks[look].events) push_key_event(e);
      }
      if (++look == 50) push_quit();
    };
    key_held_hook = [&held](TCOD_keycode_t k) { return held.count(k) > 0; };
    push_letter('p');
    for (const Key_event& e : c.with_p) push_key_event(e);
    Stdout_capture out;
    try {
      EXPECT_EQ(handle_keys(player), took_turn);
    } catch (const Quit_request&) {
      ADD_FAILURE() << "the prompt never dug";
    }
    EXPECT_EQ(out.lines(), std::vector<std::string>{c.line});
    drain_events();
  }
}

// A dig in a combat slot spends no movement point.
TEST_F(Commands, DigInCombatCostsNoPoints) {
  carve(20, 19, 20, 19);
  Dig_script script;
  script.presses.push_back(arrow_press(TCODK_UP, {TCODK_UP}));
  script.install();
  player.move_points = 5;
  push_letter('p');
  Stdout_capture out;
  EXPECT_EQ(handle_combat(player), took_turn);
  EXPECT_EQ(player.move_points, 5);
  EXPECT_EQ(out.lines(), std::vector<std::string>{"Dig up."});
}

// Closing the window at the dig prompt must end the program instead of waiting forever.
TEST_F(Commands, WindowClosedAtTheDigPromptEndsTheWait) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        alarm(20);  // a hang fails the test instead of stalling the run
        wait_idle_hook = []() {
          SDL_Event quit_event{};
          quit_event.type = SDL_QUIT;
          SDL_PushEvent(&quit_event);
        };
        try {
          dig_prompt();
        } catch (const Quit_request&) {
          std::exit(0);
        }
        std::exit(1);
      },
      testing::ExitedWithCode(0), "");
}
