// The monster behaviour's decisions and the monster's hit flash.
#include "world/monster_ai.h"

#include <vector>

#include "display/renderer.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

using row_printing::operator<<;

class Monster_ai : public Game_fixture {
 protected:
  // An open room around the player at (20, 20), its view computed as the renderer would.
  void SetUp() override {
    Game_fixture::SetUp();
    monvector.reserve(128);  // tests hold references to monsters while adding more
    place_player_in_room(10, 10, 30, 30, 20, 20);
  }
  void compute_view() { compute_player_view(); }
};

}  // namespace

// The base behaviour must neither act nor spend points.
TEST_F(Monster_ai, BaseBehaviourDoesNothing) {
  Object_monster& m = monvector[add_monster(21, 20)];
  AI base;
  Stdout_capture out;
  EXPECT_FALSE(base.take_turn(m, player, player.x, player.y, true));
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(m.move_points, ORC_MOVE_POINTS);
}

namespace {
const std::string active = "The Orc is active! ";
const std::string moving = "The Orc is moving.";
struct TakeTurnDecisionTable_case {
  const char* name;
  int mx, my;  // the orc's cell
  int tx, ty;  // its target
  bool in_fov;
  int alerted;
  int points;
  bool attacked;
  int points_after;
  int x_after, y_after;
  std::vector<std::string> lines_after_active;
};
const TakeTurnDecisionTable_case TakeTurnDecisionTable_cases[] = {
    // The player stands at (20, 20) in every case.
    {"two cells straight: approaches", 22, 20, 20, 20, true, 0, 6, false, 5, 21, 20, {moving}},
    {"diagonal neighbour: attacks",
     21,
     21,
     20,
     20,
     true,
     0,
     6,
     true,
     2,
     21,
     21,
     {"Orc attacks Playername for 1 hit points."}},
    {"neighbour with 4 points: attacks",
     21,
     20,
     20,
     20,
     true,
     1,
     4,
     true,
     0,
     21,
     20,
     {"Orc attacks Playername for 1 hit points."}},
    {"neighbour with 3 points: gives up", 21, 20, 20, 20, true, 1, 3, false, 0, 21, 20, {}},
    {"neighbour with no points", 21, 20, 20, 20, true, 0, 0, false, 0, 21, 20, {}},
    {"close out of view, calm: nothing", 21, 20, 20, 20, false, 0, 6, false, 6, 21, 20, {}},
    {"close out of view, alerted: steps", 25, 25, 26, 26, false, 1, 6, false, 5, 26, 26, {moving}},
    {"alerted on its own target: spends a point", 25, 25, 25, 25, false, 1, 6, false, 5, 25, 25, {moving}},
    {"must approach with no points", 25, 25, 20, 25, true, 0, 0, false, 0, 25, 25, {}},
    {"must approach with negative points", 25, 25, 20, 25, false, 1, -1, false, -1, 25, 25, {}},
};
class TakeTurnDecisionTable : public Monster_ai,
                              public testing::WithParamInterface<TakeTurnDecisionTable_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Monster_ai, TakeTurnDecisionTable, testing::ValuesIn(TakeTurnDecisionTable_cases),
                         Row_name());

// The decision order: 2.0 is far, sqrt 2 is close; points are spent as each branch says.
TEST_P(TakeTurnDecisionTable, Case) {
  const TakeTurnDecisionTable_case& c = GetParam();
  SCOPED_TRACE(c.name);
  Object_monster& m = monvector[add_monster(c.mx, c.my)];
  m.target_x = c.tx;
  m.target_y = c.ty;
  m.alerted = c.alerted;
  m.move_points = c.points;
  Stdout_capture out;
  bool attacked = m.ai->take_turn(m, player, m.target_x, m.target_y, c.in_fov);
  EXPECT_EQ(attacked, c.attacked);
  EXPECT_EQ(m.move_points, c.points_after);
  EXPECT_EQ(m.x, c.x_after);
  EXPECT_EQ(m.y, c.y_after);
  std::vector<std::string> expected{active};
  expected.insert(expected.end(), c.lines_after_active.begin(), c.lines_after_active.end());
  EXPECT_EQ(out.lines(), expected);
  EXPECT_EQ(player.fighter.hp, c.attacked ? 29 : 30);
}

// A blow without effect still flashes, spends its 4 points and counts as an attack.
TEST_F(Monster_ai, BlowWithoutEffectStillCostsAndReports) {
  Object_monster& m = monvector[add_monster(21, 20)];
  m.fighter.power = 2;
  Stdout_capture out;
  EXPECT_TRUE(m.ai->take_turn(m, player, player.x, player.y, true));
  EXPECT_EQ(m.move_points, 2);
  EXPECT_EQ(player.fighter.hp, 30);
  EXPECT_TRUE(msg_log_list.empty());
  EXPECT_EQ(player.glyph, '@');
}

namespace {
struct RepeatedCallsNextToThePlayer_case {
  const char* name;
  bool troll_kind;
  std::vector<bool> results;
  int hp_after;
};
const RepeatedCallsNextToThePlayer_case RepeatedCallsNextToThePlayer_cases[] = {
    {"orc", false, {true, false}, 29}, {"troll", true, {true, true, false}, 26}};
class RepeatedCallsNextToThePlayer : public Monster_ai,
                                     public testing::WithParamInterface<RepeatedCallsNextToThePlayer_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Monster_ai, RepeatedCallsNextToThePlayer,
                         testing::ValuesIn(RepeatedCallsNextToThePlayer_cases), Row_name());

// What a combat slot sees when it calls the behaviour while points remain.
TEST_P(RepeatedCallsNextToThePlayer, Case) {
  const RepeatedCallsNextToThePlayer_case& c = GetParam();
  SCOPED_TRACE(c.troll_kind ? "troll" : "orc");
  Object_monster& m = monvector[add_monster(20, 21, c.troll_kind)];
  Stdout_capture out;
  std::vector<bool> results;
  while (m.move_points > 0 && results.size() < 10) {
    results.push_back(m.ai->take_turn(m, player, player.x, player.y, true));
  }
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(m.move_points, 0);
  EXPECT_EQ(player.fighter.hp, c.hp_after);
  EXPECT_EQ(msg_log_list.size(), c.results.size() - 1);
}

// The flash reaches the root in each view but the ASCII one under the minimap, which keeps the root's
// picture; its box is placed as the message box places it (at the top for a player on row 63).
TEST_F(Monster_ai, HitFlashBoxAndBlitPerView) {
  struct Case {
    const char* name;
    int view;
    int minimap;
    int player_y;
    bool box_on_root;  // the flashed map reaches the root
    int box_x, box_y;  // where "Hit!" lands on the root when it does
  } cases[] = {
      {"ASCII, player high", VIEW_ASCII, 0, 20, true, 2, 67},
      {"ASCII, player on row 63", VIEW_ASCII, 0, 63, true, 74, 2},
      {"ASCII under the minimap", VIEW_ASCII, 1, 20, false, 2, 67},
      {"tiles under the minimap", VIEW_TILES, 1, 20, true, 2, 67},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    bigg = c.view;
    bigg2 = c.minimap;
    player.x = 20;
    player.y = c.player_y;
    off_xx = 0;
    off_yy = 0;
    TCODConsole::root->putChar(c.box_x + 1, c.box_y, 'Z');
    Object_monster& m = monvector[add_monster(21, c.player_y)];
    monster_hit_flash(m, player);
    EXPECT_EQ(row_text(TCODConsole::root, c.box_x, c.box_y, 4), c.box_on_root ? "Hit!" : std::string(" Z  "));
    EXPECT_EQ(player.glyph, '@');
    EXPECT_TRUE(fov_recompute);
    EXPECT_EQ(row_text(con, c.box_x, c.box_y, 4), "    ") << "con is cleared after the flash";
  }
}

// The flash must show the player as '/' on red and give back '@' afterwards.
TEST_F(Monster_ai, HitFlashShowsThePlayerOnRed) {
  Object_monster& m = monvector[add_monster(21, 20)];
  monster_hit_flash(m, player);
  EXPECT_EQ(TCODConsole::root->getChar(20, 20), '/');
  EXPECT_EQ(bg_at(TCODConsole::root, 20, 20), TCODColor::red);
  EXPECT_EQ(TCODConsole::root->getChar(21, 20), 'o');
  EXPECT_EQ(bg_at(TCODConsole::root, 21, 20), TCODColor::black);
  EXPECT_EQ(player.glyph, '@');
}

// Guards against a monster's blow that leaves fov_recompute false: the flash clears con, and the
// caller's redraw would then leave the map black for the rest of the slot.
TEST_F(Monster_ai, MapShowsAgainAfterAMonsterBlow) {
  Object_monster& m = monvector[add_monster(21, 20)];
  Pause_recorder no_pauses;
  render_all();
  ASSERT_FALSE(fov_recompute);
  Stdout_capture out;
  ASSERT_TRUE(m.ai->take_turn(m, player, player.x, player.y, true));
  render_all();
  for (TCODConsole* c : {con, TCODConsole::root}) {
    SCOPED_TRACE(c == con ? "con" : "root");
    EXPECT_EQ(c->getChar(19, 20), '.');
    EXPECT_EQ(bg_at(c, 19, 20), color_light_ground);
    EXPECT_EQ(c->getChar(21, 20), 'o');
  }
}

namespace {
struct MonsterHitFlashPausesFor250Ms_case {
  const char* name;
  int view;
  int minimap;
};
const MonsterHitFlashPausesFor250Ms_case MonsterHitFlashPausesFor250Ms_cases[] = {
    {"ASCII", VIEW_ASCII, 0}, {"ASCII under the minimap", VIEW_ASCII, 1}, {"tiles", VIEW_TILES, 0}};
class MonsterHitFlashPausesFor250Ms : public Monster_ai,
                                      public testing::WithParamInterface<MonsterHitFlashPausesFor250Ms_case> {
};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Monster_ai, MonsterHitFlashPausesFor250Ms,
                         testing::ValuesIn(MonsterHitFlashPausesFor250Ms_cases), Row_name());

// Guards against a flash whose pause changes length or goes missing: one blow asks the platform
// for 250 ms once, in every view, the ASCII view under the minimap included.
TEST_P(MonsterHitFlashPausesFor250Ms, Case) {
  const MonsterHitFlashPausesFor250Ms_case& c = GetParam();
  SCOPED_TRACE(c.name);
  bigg = c.view;
  bigg2 = c.minimap;
  Pause_recorder recorder;
  Object_monster& m = monvector[add_monster(21, 20)];
  Stdout_capture out;
  ASSERT_TRUE(m.ai->take_turn(m, player, player.x, player.y, true));
  EXPECT_EQ(recorder.asked(), std::vector<int>{250});
}
