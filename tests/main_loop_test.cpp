// The main loop's pass, the status lines, the monster phase and the regeneration of points.
#include "play/main_loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/platform.h"
#include "play/main9.h"
#include "tests/support/test_support.h"
#include "world/monster_kinds.h"

namespace {

using row_printing::operator<<;

// Room A holds the player at (20, 20); room B, far out of the player's view, holds the monsters
// that are not to be seen.
class Main_loop : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    monvector.reserve(128);  // tests hold references to monsters while adding more
    carve(60, 10, 80, 30);
    place_player_in_room(10, 10, 30, 30, 20, 20);
  }
  void compute_view() { compute_player_view(); }
  Object_monster& hunter(int x, int y, int timer) {
    Object_monster& m = monvector[add_monster(x, y)];
    m.alerted = 1;
    m.alert_timer = timer;
    m.target_x = x + 5;
    m.target_y = y;
    return m;
  }
};

// libtcod answers the poll that follows a key press with an empty one: drain it first, so
// that the next pass's single poll sees this key.
void press_key(TCOD_keycode_t vk) {
  drain_events();
  push_key(vk);
}
void press_letter(char c) {
  drain_events();
  push_letter(c);
}

// Answers the combat prompts from inside a pass: Space for each prompt and, at the second prompt of
// a turn, the next key for the player's slot queued behind it.
struct Combat_script {
  std::vector<char> slot_keys;
  size_t next = 0;
  int new_turn_prompts = 0;
  bool counted = false;

  void install() {
    wait_idle_hook = [this]() {
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0) return;
      std::string prompt = row_text(TCODConsole::root, 0, 86, win_x);
      bool second = prompt.find("START COMBAT TURN") != std::string::npos;
      if (!second && !counted) ++new_turn_prompts;
      counted = !second;
      push_key(TCODK_SPACE);
      if (second && next < slot_keys.size()) push_letter(slot_keys[next++]);
    };
  }
};

}  // namespace

namespace {
struct WhoActsInTheMonsterPhase_case {
  const char* name;
  bool seen;
  int alerted;
  bool recovering;
  bool alive;
  int timer;
  bool acts;
  int timer_after;
  int alerted_after;
  bool recovering_after;
};
const WhoActsInTheMonsterPhase_case WhoActsInTheMonsterPhase_cases[] = {
    {"calm out of view", false, 0, false, true, 500, false, 500, 0, false},
    {"hunting out of view", false, 1, false, true, 300, true, 299, 1, false},
    {"recovering out of view", false, 1, true, true, 100, false, 102, 1, true},
    {"calm in view", true, 0, false, true, 500, true, 400, 1, false},
    {"recovering in view", true, 1, true, true, 100, true, 400, 1, false},
    {"hunting in view", true, 1, false, true, 3, true, 400, 1, false},
    {"remains, timer run out", false, 1, false, false, 0, false, 0, 1, false},
};
class WhoActsInTheMonsterPhase : public Main_loop,
                                 public testing::WithParamInterface<WhoActsInTheMonsterPhase_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Main_loop, WhoActsInTheMonsterPhase,
                         testing::ValuesIn(WhoActsInTheMonsterPhase_cases), Row_name());

// Only seen or hunting monsters act; the timers move as the alert states say.
TEST_P(WhoActsInTheMonsterPhase, Case) {
  const WhoActsInTheMonsterPhase_case& c = GetParam();
  SCOPED_TRACE(c.name);
  int x = c.seen ? 24 : 70;
  Object_monster& m = monvector[add_monster(x, 20)];
  m.alerted = c.alerted;
  m.recovering = c.recovering;
  m.alive = c.alive;
  m.alert_timer = c.timer;
  m.target_x = x + 3;
  m.target_y = 20;
  Stdout_capture out;
  monster_phase();
  EXPECT_EQ(out.text().find("is active!") != std::string::npos, c.acts) << out.text();
  EXPECT_EQ(m.alert_timer, c.timer_after);
  EXPECT_EQ(m.alerted, c.alerted_after);
  EXPECT_EQ(m.recovering, c.recovering_after);
  if (c.seen) {
    EXPECT_EQ(m.target_x, player.x);
    EXPECT_EQ(m.target_y, player.y);
    EXPECT_EQ(m.x, 23) << "a seen monster heads for the player";
  }
  if (!c.acts) {
    EXPECT_EQ(m.x, x);
  }
}

// Wander points come from two draws in order and stay within 0..110 and 0..70.
TEST_F(Main_loop, WanderPointDrawsAndClamps) {
  struct Case {
    int x, y;
    bool stuck;
  } cases[] = {{105, 30, false}, {30, 2, false}, {109, 69, true}, {0, 0, true}, {50, 40, true}};
  for (const Case& c : cases) {
    int clamped = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") seed " << seed);
      reset_globals();
      carve(std::max(c.x - 3, 0), std::max(c.y - 3, 0), std::min(c.x + 3, 109), std::min(c.y + 3, 69));
      refill_fov();
      player.x = 10;
      player.y = 60;
      compute_view();
      Object_monster& m = monvector[add_monster(c.x, c.y)];
      m.alerted = 1;
      m.stuck = c.stuck;
      m.target_x = c.stuck ? 5 : c.x;  // a stuck monster draws whatever its target
      m.target_y = c.stuck ? 5 : c.y;
      seed_generator(seed);
      TCODRandom reference(seed);
      int tx = reference.getInt(c.x - 10, c.x + 10);
      int ty = reference.getInt(c.y - 10, c.y + 10);
      Stdout_capture out;
      monster_phase();
      EXPECT_EQ(m.target_x, std::clamp(tx, 0, 110));
      EXPECT_EQ(m.target_y, std::clamp(ty, 0, 70));
      clamped += tx != m.target_x || ty != m.target_y;
    }
    if (c.x != 50) {
      EXPECT_GT(clamped, 0) << "no seed reached the clamp";
    }
  }
}

// The draws come before the target becomes the player's cell; skipping them would shift
// every later draw of the game.
TEST_F(Main_loop, SeenMonsterOnItsTargetStillDraws) {
  Object_monster& m = monvector[add_monster(24, 20)];
  m.target_x = 24;
  m.target_y = 20;
  seed_generator(99);
  TCODRandom reference(99);
  reference.getInt(14, 34);
  reference.getInt(10, 30);
  Stdout_capture out;
  monster_phase();
  EXPECT_EQ(m.target_x, 20);
  EXPECT_EQ(m.target_y, 20);
  EXPECT_EQ(TCODRandom::getInstance()->getInt(0, 1000000), reference.getInt(0, 1000000));
}

// The alarm reaches calm monsters and remains in view, changes only their target and flag.
TEST_F(Main_loop, AlarmReachesCalmMonstersInView) {
  Object_monster& before = monvector[add_monster(62, 18)];
  before.stuck = true;
  Object_monster& caller = hunter(60, 20, 300);
  caller.target_x = 65;
  caller.target_y = 20;
  Object_monster& after = monvector[add_monster(63, 22)];
  Object_monster& remains = monvector[add_monster(61, 21)];
  remains.alive = false;
  remains.blocks = false;
  remains.glyph = '%';
  Object_monster& far = monvector[add_monster(75, 20)];
  Object_monster& hunting = hunter(62, 24, 200);
  hunting.target_x = 70;
  hunting.target_y = 28;

  Stdout_capture out;
  monster_phase();

  EXPECT_EQ(before.alerted, 1);
  EXPECT_EQ(before.target_x, 65);
  EXPECT_EQ(before.target_y, 20);
  EXPECT_EQ(before.alert_timer, 500) << "alerted after its own turn: it does not act";
  EXPECT_TRUE(before.stuck) << "an alarm changes nothing but the target and the flag";
  EXPECT_EQ(after.alerted, 1);
  EXPECT_EQ(after.target_x, 65);
  EXPECT_EQ(after.alert_timer, 499) << "alerted before its turn: it acts in the same phase";
  EXPECT_EQ(remains.alerted, 1);
  EXPECT_EQ(remains.target_x, 65);
  EXPECT_EQ(remains.x, 61);
  EXPECT_EQ(far.alerted, 0);
  EXPECT_EQ(far.alert_timer, 500);
  EXPECT_EQ(hunting.target_x, 70) << "an alarm never reaches an alerted monster";
  EXPECT_EQ(hunting.target_y, 28);
}

namespace {
struct AlarmReachesTheEdgeOfTheView_case {
  const char* name;
  int dx, dy;
  bool remains;
  bool warned;
};
const AlarmReachesTheEdgeOfTheView_case AlarmReachesTheEdgeOfTheView_cases[] = {
    {"east edge", 8, 0, false, true},
    {"west edge", -8, 0, false, true},
    {"south edge", 0, 8, false, true},
    {"north edge", 0, -8, false, true},
    {"remains on the east edge", 8, 0, true, true},
    {"north east inside", 5, -6, false, true},
    {"east outside", 9, 0, false, false},
    {"north outside", 0, -9, false, false},
    {"south east outside", 6, 6, false, false},
    {"south west outside", -9, 9, false, false},
};
class AlarmReachesTheEdgeOfTheView : public Main_loop,
                                     public testing::WithParamInterface<AlarmReachesTheEdgeOfTheView_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Main_loop, AlarmReachesTheEdgeOfTheView,
                         testing::ValuesIn(AlarmReachesTheEdgeOfTheView_cases), Row_name());

// Guards against an alarm cut short of the acting monster's view (a reach box one cell too small, or
// decided on the wrong monsters): a calm monster or remains at the view's edge, 8 cells off in x or y,
// is warned; one just outside the view is not.
TEST_P(AlarmReachesTheEdgeOfTheView, Case) {
  const AlarmReachesTheEdgeOfTheView_case& c = GetParam();
  SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ")" << (c.remains ? " remains" : ""));
  Object_monster& caller = hunter(70, 20, 300);
  caller.target_x = 71;
  caller.target_y = 21;
  Object_monster& calm = monvector[add_monster(70 + c.dx, 20 + c.dy)];
  calm.alive = !c.remains;
  Stdout_capture out;
  monster_phase();
  EXPECT_EQ(calm.alerted, c.warned ? 1 : 0);
  EXPECT_EQ(calm.target_x, c.warned ? 71 : 0);
}

// Guards against an alarm sounded by a monster that took no view of its own: it would read the view an
// earlier monster left and alert, with its own far-away target, a monster that has calmed down in it.
TEST_F(Main_loop, CalmMonsterInAnEarlierViewStaysCalm) {
  Object_monster& first = hunter(62, 12, 300);  // takes its view: remains lie beside it
  Object_monster& remains = monvector[add_monster(63, 12)];
  remains.alive = false;
  remains.blocks = false;
  Object_monster& calming = monvector[add_monster(66, 14)];  // in that view, calm by the end of its turn
  calming.alerted = 1;
  calming.recovering = true;
  calming.alert_timer = 398;
  calming.target_x = 60;
  calming.target_y = 10;
  Object_monster& far = hunter(78, 28, 300);  // 12 cells off: no calm monster within its reach
  far.target_x = 79;
  far.target_y = 29;

  Stdout_capture out;
  monster_phase();

  ASSERT_EQ(remains.alerted, 1) << "the first hunter took its view";
  EXPECT_EQ(first.alert_timer, 299);
  EXPECT_EQ(far.alert_timer, 299) << "the far hunter acted";
  EXPECT_EQ(calming.alerted, 0);
  EXPECT_FALSE(calming.recovering);
  EXPECT_EQ(calming.target_x, 60);
  EXPECT_EQ(calming.target_y, 10);
}

// Recovery starts at timer 0 and ends at 400, 199 phases later.
TEST_F(Main_loop, CalmDownArithmetic) {
  carve(90, 50, 90, 50);  // a walled-in cell: the monster cannot go anywhere
  refill_fov();
  Object_monster& m = hunter(90, 50, 1);
  Stdout_capture out;
  monster_phase();
  EXPECT_EQ(m.alert_timer, 2);
  EXPECT_TRUE(m.recovering);
  EXPECT_EQ(m.alerted, 1);
  for (int phase = 2; phase <= 199; ++phase) monster_phase();
  EXPECT_EQ(m.alert_timer, 398);
  EXPECT_TRUE(m.recovering);
  EXPECT_EQ(m.alerted, 1);
  monster_phase();
  EXPECT_EQ(m.alert_timer, 400);
  EXPECT_FALSE(m.recovering);
  EXPECT_EQ(m.alerted, 0);
  monster_phase();
  EXPECT_EQ(m.alert_timer, 400) << "a calm monster's timer stays";
  std::string text = out.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '!'), 1) << "it acted in the first phase only";
}

// The phase runs to its end even when the first blow kills the player.
TEST_F(Main_loop, SecondAttackerActsAfterALethalBlow) {
  player.fighter.hp = 2;
  Object_monster& first = monvector[add_monster(21, 20, true)];
  Object_monster& second = monvector[add_monster(19, 20, true)];
  Stdout_capture out;
  monster_phase();
  EXPECT_EQ(player.fighter.hp, -2);
  EXPECT_EQ(first.move_points, TROLL_MOVE_POINTS - 4);
  EXPECT_EQ(second.move_points, TROLL_MOVE_POINTS - 4);
  EXPECT_EQ(msg_log_list.size(), 2u);
  EXPECT_EQ(game_state, playing) << "the death is the pass's business";
}

// One point per pass up to 6 (orc), 10 (troll) and 8 (player); remains get none.
TEST_F(Main_loop, RegenerationCaps) {
  struct Case {
    const char* name;
    bool troll_kind;
    bool alive;
    int points;
    int after;
  } cases[] = {
      {"orc below cap", false, true, 5, 6}, {"orc at cap", false, true, 6, 6},
      {"orc from 0", false, true, 0, 1},    {"troll below cap", true, true, 9, 10},
      {"troll at cap", true, true, 10, 10}, {"remains", false, false, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    monvector.clear();
    Object_monster& m = monvector[add_monster(70, 20, c.troll_kind)];
    m.alive = c.alive;
    m.move_points = c.points;
    regenerate_move_points();
    EXPECT_EQ(m.move_points, c.after);
  }
  struct Player_case {
    int points;
    int after;
  } player_cases[] = {{7, 8}, {8, 8}, {0, 1}};
  for (const Player_case& c : player_cases) {
    player.move_points = c.points;
    regenerate_move_points();
    EXPECT_EQ(player.move_points, c.after);
  }
}

// The status lines' texts, places and colours.
// Full points told by the glyph or the name instead of the colour, or the combat refill's
// "anything but the orc colour is a troll" carried into the regeneration, which gives a living
// monster of neither colour nothing.
TEST_F(Main_loop, FullPointsFollowTheColour) {
  struct Case {
    const char* name;
    bool troll_kind;  // the rest of the record: glyph, name, speed
    TCODColor color;
    int full;         // what the combat refill gives
    int regenerated;  // the regeneration from 0, after twelve passes
  } cases[] = {
      {"orc", false, orc, ORC_MOVE_POINTS, ORC_MOVE_POINTS},
      {"troll", true, troll, TROLL_MOVE_POINTS, TROLL_MOVE_POINTS},
      {"troll in the orc colour", true, orc, ORC_MOVE_POINTS, ORC_MOVE_POINTS},
      {"orc in the troll colour", false, troll, TROLL_MOVE_POINTS, TROLL_MOVE_POINTS},
      {"living, of neither colour", false, monsterdead, TROLL_MOVE_POINTS, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    monvector.clear();
    Object_monster& m = monvector[add_monster(70, 20, c.troll_kind)];
    m.color = c.color;
    EXPECT_EQ(full_move_points(m), c.full);
    m.move_points = 0;
    for (int pass = 0; pass < 12; ++pass) regenerate_move_points();
    EXPECT_EQ(m.move_points, c.regenerated);
  }
}

TEST_F(Main_loop, StatusLineTexts) {
  killall = 5;
  draw_status_lines();
  TCODConsole* root = TCODConsole::root;
  EXPECT_EQ(row_text(root, 1, 72, 18), "Use arrows to move");
  EXPECT_EQ(row_text(root, 1, 88, 17), "Press 'q' to quit");
  EXPECT_EQ(row_text(root, 118, 72, 10), "HP: 30/30 ");
  EXPECT_EQ(row_text(root, 109, 73, 19), "Movement Points: 8 ");
  EXPECT_EQ(row_text(root, 103, 75, 25), "Press 'p' to punch walls ");
  EXPECT_EQ(row_text(root, 82, 76, 46), " Press 'r' to regenerate layout/revive player ");
  EXPECT_EQ(row_text(root, 108, 78, 20), "Press 'd' for DEBUG ");
  EXPECT_EQ(row_text(root, 100, 79, 28), std::string(28, ' ')) << "no monster count without debug";
  EXPECT_EQ(row_text(root, 122, 0, 6), "Mode-N");
  // 36 characters centred on column 64 start at 46.
  EXPECT_EQ(row_text(root, 45, 90, 38), " KILL all the '(T)rolls' and '(o)rcs' ");
  EXPECT_EQ(fg_at(root, 46, 90), TCODColor::red);
  EXPECT_EQ(fg_at(root, 51, 90), TCODColor::white);
  EXPECT_EQ(fg_at(root, 60, 90), troll);
  EXPECT_EQ(bg_at(root, 60, 90), color_light_ground);
  EXPECT_EQ(fg_at(root, 75, 90), orc);
  EXPECT_EQ(bg_at(root, 75, 90), color_light_ground);

  root->clear();
  debug = true;
  killall = 0;
  draw_status_lines();
  EXPECT_EQ(row_text(root, 111, 79, 17), "Monster count: 0 ");
  EXPECT_EQ(fg_at(root, 111, 79), TCODColor::yellow);
  EXPECT_EQ(fg_at(root, 125, 79), TCODColor::white);
  EXPECT_EQ(row_text(root, 58, 90, 13), " ALL KILLED! ");
  EXPECT_EQ(fg_at(root, 60, 90), TCODColor::red);
}

// HP turns red at 6 and below, movement points at 3 and below.
TEST_F(Main_loop, StatusLineWarningColours) {
  struct Case {
    int hp, points;
    TCODColor hp_colour, points_colour;
  } cases[] = {{7, 4, TCODColor::white, TCODColor::white}, {6, 3, TCODColor::red, TCODColor::red}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    TCODConsole::root->clear();
    player.fighter.hp = c.hp;
    player.move_points = c.points;
    draw_status_lines();
    EXPECT_EQ(row_text(TCODConsole::root, 119, 72, 8), "HP: " + std::to_string(c.hp) + "/30");
    EXPECT_EQ(fg_at(TCODConsole::root, 123, 72), c.hp_colour);
    EXPECT_EQ(fg_at(TCODConsole::root, 119, 72), TCODColor::white);
    EXPECT_EQ(fg_at(TCODConsole::root, 126, 73), c.points_colour);
    EXPECT_EQ(fg_at(TCODConsole::root, 110, 73), TCODColor::white);
  }
}

// A pass without a key moves nobody but still regenerates points.
TEST_F(Main_loop, PassWithoutAKeySpendsNoTurn) {
  Object_monster& h = hunter(70, 20, 300);
  h.move_points = 3;
  Object_monster& t = monvector[add_monster(72, 25, true)];
  t.move_points = 9;
  Object_monster& o = monvector[add_monster(74, 25)];
  player.move_points = 5;
  Stdout_capture out;
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(h.alert_timer, 300);
  EXPECT_EQ(h.x, 70);
  EXPECT_EQ(player.x, 20);
  EXPECT_EQ(h.move_points, 4);
  EXPECT_EQ(t.move_points, 10);
  EXPECT_EQ(o.move_points, ORC_MOVE_POINTS);
  EXPECT_EQ(player.move_points, 6);
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(t.move_points, 10);
  EXPECT_EQ(out.text().find("is active!"), std::string::npos);
}

// Guards against a pass that does not ask for a recompute: without a key (no step to ask for one)
// the map would stay black, or stale, until the player moved. Blood that appears between two passes
// shows only through a recompute.
TEST_F(Main_loop, MapShowsOnEveryPassWithoutAKey) {
  set_mouse(60, 80, false);
  Stdout_capture out;
  struct Case {
    int blood;
    TCODColor bg;
  } passes[] = {{0, color_light_ground}, {4, blood1}};
  for (const Case& c : passes) {
    SCOPED_TRACE(c.blood);
    map_array[tile_index(21, 20)].blood_level = c.blood;
    ASSERT_TRUE(main_loop_pass());
    for (TCODConsole* console : {con, TCODConsole::root}) {
      EXPECT_EQ(console->getChar(21, 20), '.');
      EXPECT_EQ(bg_at(console, 21, 20), c.bg);
    }
  }
}

namespace {
struct KeysThatSpendNoTurn_case {
  const char* name;
  char letter;
};
const KeysThatSpendNoTurn_case KeysThatSpendNoTurn_cases[] = {
    {"v reveal", 'v'}, {"d debug", 'd'}, {"a no command", 'a'}};
class KeysThatSpendNoTurn : public Main_loop, public testing::WithParamInterface<KeysThatSpendNoTurn_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Main_loop, KeysThatSpendNoTurn, testing::ValuesIn(KeysThatSpendNoTurn_cases),
                         Row_name());

// 'v', 'd' and keys without a command must not let the monsters act.
TEST_P(KeysThatSpendNoTurn, Case) {
  const KeysThatSpendNoTurn_case& c = GetParam();
  SCOPED_TRACE(c.letter);
  Object_monster& h = hunter(70, 20, 300);
  press_letter(c.letter);
  Stdout_capture out;
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(h.alert_timer, 300) << "no monster phase";
  EXPECT_EQ(revealdungeon, c.letter == 'v');
  EXPECT_EQ(debug, c.letter == 'd');
}

// 'q' ends the program at once.
TEST_F(Main_loop, QuitEndsThePassBeforeRegeneration) {
  player.move_points = 5;
  press_letter('q');
  EXPECT_FALSE(main_loop_pass());
  EXPECT_EQ(player.move_points, 5);
}

namespace {
struct ArrowLetsMonstersActThenMovesThePlayer_case {
  const char* name;
  TCOD_keycode_t vk;
  int x_before, x_after;
};
const ArrowLetsMonstersActThenMovesThePlayer_case ArrowLetsMonstersActThenMovesThePlayer_cases[] = {
    {"right", TCODK_RIGHT, 20, 21},
    {"left", TCODK_LEFT, 20, 19},
    {"left into the west wall", TCODK_LEFT, 10, 10}};
class ArrowLetsMonstersActThenMovesThePlayer
    : public Main_loop,
      public testing::WithParamInterface<ArrowLetsMonstersActThenMovesThePlayer_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Main_loop, ArrowLetsMonstersActThenMovesThePlayer,
                         testing::ValuesIn(ArrowLetsMonstersActThenMovesThePlayer_cases), Row_name());

// An arrow lets the monsters act, then applies the step unless a wall refuses it.
TEST_P(ArrowLetsMonstersActThenMovesThePlayer, Case) {
  const ArrowLetsMonstersActThenMovesThePlayer_case& c = GetParam();
  SCOPED_TRACE(testing::Message() << c.x_before << " -> " << c.x_after);
  Object_monster& h = hunter(70, 20, 300);
  player.x = c.x_before;
  player.move_points = 8;
  press_key(c.vk);
  Stdout_capture out;
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(h.alert_timer, 299);
  EXPECT_EQ(h.x, 71);
  EXPECT_EQ(player.x, c.x_after);
  EXPECT_EQ(player.y, 20);
  EXPECT_EQ(player.move_points, 8) << "a normal-mode step costs no point";
}

// Death instead of the step; the banner stays while dead; 'r' revives and the banner goes.
TEST_F(Main_loop, DeathReviveAndTheBanner) {
  Object_monster& h = hunter(70, 20, 300);
  player.fighter.hp = 0;  // as a monster's blow would leave it
  press_key(TCODK_RIGHT);
  Stdout_capture out;
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(game_state, dead);
  EXPECT_EQ(alreadydead, 1);
  EXPECT_EQ(player.x, 20) << "a dead player's step is not applied";
  EXPECT_EQ(player.glyph, 'X');
  EXPECT_EQ(h.alert_timer, 299) << "the monsters acted before the death";

  // Dead: the root is not cleared, points regenerate, nobody acts.
  player.move_points = 2;
  press_key(TCODK_RIGHT);
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(row_text(TCODConsole::root, 56, 86, 16), "Your DEAD!!1ONE!");
  EXPECT_EQ(player.move_points, 3);
  EXPECT_EQ(h.alert_timer, 299);
  EXPECT_EQ(h.x, 71);
  EXPECT_EQ(player.x, 20);

  press_letter('r');
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(game_state, playing);
  EXPECT_EQ(alreadydead, 0);
  EXPECT_EQ(player.fighter.hp, 30);
  EXPECT_EQ(player.glyph, '@');
  monvector.clear();  // no combat turns with the new level's monsters
  EXPECT_TRUE(main_loop_pass());
  EXPECT_NE(row_text(TCODConsole::root, 56, 86, 16), "Your DEAD!!1ONE!");
}

// 'q' in the player's slot ends the program from inside the pass.
TEST_F(Main_loop, QuitInACombatTurnEndsTheProgram) {
  add_monster(26, 20);
  Combat_script script{{'q'}};
  script.install();
  Stdout_capture out;
  EXPECT_FALSE(main_loop_pass());
  EXPECT_EQ(script.new_turn_prompts, 1);
}

// 'x' restarts the pass, which meets the monster again and begins a new combat turn at once.
TEST_F(Main_loop, EndOfCombatTurnRestartsThePass) {
  add_monster(26, 20);
  Combat_script script{{'x', 'q'}};
  script.install();
  Stdout_capture out;
  EXPECT_FALSE(main_loop_pass()) << "the restarted pass went on to the normal-mode poll";
  EXPECT_EQ(script.new_turn_prompts, 2);
}

// While the player is dead no combat turn begins: the pass goes on to the poll and the regeneration.
TEST_F(Main_loop, DeadPlayerPassesTheCombatTest) {
  add_monster(26, 20);
  game_state = dead;
  alreadydead = 1;
  player.move_points = 2;
  Combat_script script;
  script.install();
  Stdout_capture out;
  EXPECT_TRUE(main_loop_pass());
  EXPECT_EQ(script.new_turn_prompts, 0);
  EXPECT_EQ(player.move_points, 3);
}
