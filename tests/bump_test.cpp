// The bump rule of an arrow-key step (attack or recorded step) and the player's death.
#include "play/bump.h"

#include <vector>

#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

using row_printing::operator<<;

class Bump : public Game_fixture {
 protected:
  void SetUp() override {
    Game_fixture::SetUp();
    monvector.reserve(128);  // tests hold references to monsters while adding more
    place_player_in_room(10, 10, 30, 68, 20, 20);
  }
};

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const std::string& l : lines) n += l.compare(0, prefix.size(), prefix) == 0;
  return n;
}

}  // namespace

namespace {
struct AttackNeedsMoreThanThreePoints_case {
  const char* name;
  int points;
  bool attacks;
};
const AttackNeedsMoreThanThreePoints_case AttackNeedsMoreThanThreePoints_cases[] = {
    {"4 points", 4, true}, {"8 points", 8, true}, {"3 points", 3, false}, {"no points", 0, false}};
class AttackNeedsMoreThanThreePoints
    : public Bump,
      public testing::WithParamInterface<AttackNeedsMoreThanThreePoints_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Bump, AttackNeedsMoreThanThreePoints,
                         testing::ValuesIn(AttackNeedsMoreThanThreePoints_cases), Row_name());

// A blow needs 4 points; with 3 the step is recorded instead.
TEST_P(AttackNeedsMoreThanThreePoints, Case) {
  const AttackNeedsMoreThanThreePoints_case& c = GetParam();
  SCOPED_TRACE(c.points);
  bigg2 = 1;  // no flash pause
  Object_monster& m = monvector[add_monster(21, 20)];
  player.move_points = c.points;
  Stdout_capture out;
  player_move_attack(1, 0);
  EXPECT_EQ(m.fighter.hp, c.attacks ? 5 : 10);
  EXPECT_EQ(player.move_points, c.attacks ? c.points - 4 : c.points);
  EXPECT_EQ(m_x, c.attacks ? 0 : 1);
  EXPECT_EQ(m_y, 0);
  EXPECT_EQ(player.x, 20) << "the bump rule never moves the player";
}

// Remains, walls and empty cells are never attacked: the step is recorded.
TEST_F(Bump, StepsOntoEmptyWallOrRemainsAreRecorded) {
  int remains = add_monster(20, 19);
  monvector[remains].alive = false;
  monvector[remains].blocks = false;
  struct Case {
    int dx, dy;
  } cases[] = {{0, -1}, {-1, 0}, {0, 1}};
  for (const Case& c : cases) {
    player_move_attack(c.dx, c.dy);
    EXPECT_EQ(m_x, c.dx);
    EXPECT_EQ(m_y, c.dy);
  }
  EXPECT_EQ(monvector[remains].fighter.hp, 10) << "remains are never attacked";
  EXPECT_EQ(player.move_points, PLAYER_MOVE_POINTS);
  player.x = 10;  // the next cell west is a wall
  player_move_attack(-1, 0);
  EXPECT_EQ(m_x, -1);
}

// The last living monster in list order on the cell takes the blow, never remains.
TEST_F(Bump, LaterLivingMonsterOnTheCellIsAttacked) {
  bigg2 = 1;
  int first = add_monster(20, 21);
  int second = add_monster(20, 21, true);
  int remains = add_monster(20, 21);
  monvector[remains].alive = false;
  Stdout_capture out;
  player_move_attack(0, 1);
  EXPECT_EQ(monvector[first].fighter.hp, 10);
  EXPECT_EQ(monvector[second].fighter.hp, 8);
  EXPECT_EQ(monvector[remains].fighter.hp, 10);
}

// The trace and the log of a hit that does not kill.
TEST_F(Bump, HitTraceAndRecord) {
  bigg2 = 1;
  Object_monster& m = monvector[add_monster(21, 20)];
  Stdout_capture out;
  player_move_attack(1, 0);
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"Playername attacks Orc for 5 hit points.", "monster target hp: 5",
                                      "The Orc laughs of your attack!"}));
  ASSERT_EQ(msg_log_list.size(), 1u);
  EXPECT_STREQ(msg_log_list[0].text, "You've hit a \x01Orc\x08!");
  EXPECT_EQ(msg_log_list[0].color1, orc);
  EXPECT_EQ(msg_log_list[0].color2, TCODColor::black);
  EXPECT_TRUE(m.alive);
  EXPECT_EQ(m.glyph, 'o');
}

// The player's "Hit!" box lands on con where the message box places it: at the top, at (73, 1), for a
// player on row 63.
TEST_F(Bump, HitBoxLandsOnConClearOfThePlayer) {
  bigg2 = 1;
  player.y = 63;
  add_monster(21, 63, true);
  Stdout_capture out;
  player_move_attack(1, 0);
  EXPECT_EQ(row_text(con, 74, 2, 4), "Hit!");
}

namespace {
struct HitFlashRestoresTheMonster_case {
  const char* name;
  int view;
};
const HitFlashRestoresTheMonster_case HitFlashRestoresTheMonster_cases[] = {{"ASCII", VIEW_ASCII},
                                                                            {"tiles", VIEW_TILES}};
class HitFlashRestoresTheMonster : public Bump,
                                   public testing::WithParamInterface<HitFlashRestoresTheMonster_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Bump, HitFlashRestoresTheMonster,
                         testing::ValuesIn(HitFlashRestoresTheMonster_cases), Row_name());

// The ASCII flash swaps the monster's glyph for '-': it must come back afterwards.
TEST_P(HitFlashRestoresTheMonster, Case) {
  const HitFlashRestoresTheMonster_case& c = GetParam();
  SCOPED_TRACE(c.view);
  bigg = c.view;
  Object_monster& m = monvector[add_monster(21, 20, true)];
  Stdout_capture out;
  player_move_attack(1, 0);
  EXPECT_EQ(m.glyph, 'T');
  if (c.view == VIEW_ASCII) {
    EXPECT_EQ(TCODConsole::root->getChar(21, 20), 'T') << "the redraw after the flash shows the troll again";
  }
  EXPECT_TRUE(m.alive);
}

namespace {
struct PlayerHitFlashPausesFor250Ms_case {
  const char* name;
  int view;
  int minimap;
  int monster_hp;
  std::vector<int> pauses;
};
const PlayerHitFlashPausesFor250Ms_case PlayerHitFlashPausesFor250Ms_cases[] = {
    {"ASCII", VIEW_ASCII, 0, 10, {250}},
    {"tiles", VIEW_TILES, 0, 10, {250}},
    {"under the minimap", VIEW_ASCII, 1, 10, {}},
    {"a kill", VIEW_ASCII, 0, 2, {}},
};
class PlayerHitFlashPausesFor250Ms : public Bump,
                                     public testing::WithParamInterface<PlayerHitFlashPausesFor250Ms_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Bump, PlayerHitFlashPausesFor250Ms,
                         testing::ValuesIn(PlayerHitFlashPausesFor250Ms_cases), Row_name());

// Guards against the player's flash pausing for another length, or a pause where there is no
// flash: a hit that the monster survives asks the platform for 250 ms, unless the minimap shows.
TEST_P(PlayerHitFlashPausesFor250Ms, Case) {
  const PlayerHitFlashPausesFor250Ms_case& c = GetParam();
  SCOPED_TRACE(c.name);
  bigg = c.view;
  bigg2 = c.minimap;
  Pause_recorder recorder;
  monvector[add_monster(21, 20)].fighter.hp = c.monster_hp;
  Stdout_capture out;
  player_move_attack(1, 0);
  EXPECT_EQ(recorder.asked(), c.pauses);
}

namespace {
struct KillLeavesRemainsBloodAndRecord_case {
  const char* name;
  bool troll_kind;
  const char* text;
  const TCODColor* color;  // a game colour, read when the test runs
};
const KillLeavesRemainsBloodAndRecord_case KillLeavesRemainsBloodAndRecord_cases[] = {
    {"orc", false, "You've \x01killed\x08 an \x02Orc\x08!", &orc},
    {"troll", true, "You've \x01killed\x08 a \x02Troll\x08!", &troll}};
class KillLeavesRemainsBloodAndRecord
    : public Bump,
      public testing::WithParamInterface<KillLeavesRemainsBloodAndRecord_case> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Bump, KillLeavesRemainsBloodAndRecord,
                         testing::ValuesIn(KillLeavesRemainsBloodAndRecord_cases), Row_name());

// A kill leaves remains in place, blood, one record with the right article, and no step.
TEST_P(KillLeavesRemainsBloodAndRecord, Case) {
  const KillLeavesRemainsBloodAndRecord_case& c = GetParam();
  SCOPED_TRACE(c.text);
  seed_generator(7);  // a splatter that stains the player's cell
  killall = 3;
  Object_monster& m = monvector[add_monster(20, 19, c.troll_kind)];
  m.fighter.hp = 2;
  Stdout_capture out;
  player_move_attack(0, -1);
  EXPECT_FALSE(m.alive);
  EXPECT_FALSE(m.blocks);
  EXPECT_EQ(m.glyph, '%');
  EXPECT_EQ(m.color, monsterdead);
  EXPECT_EQ(m.x, 20);
  EXPECT_EQ(m.y, 19);
  EXPECT_EQ(monvector.size(), 1u);
  EXPECT_EQ(killall, 2);
  EXPECT_EQ(m_x, 0);
  EXPECT_EQ(m_y, 0);
  EXPECT_EQ(player.move_points, 4);
  EXPECT_EQ(tile_at(20, 19).blood_level, 6) << "the splatter soaks the victim's cell";
  ASSERT_EQ(msg_log_list.size(), 1u);
  EXPECT_STREQ(msg_log_list[0].text, c.text);
  EXPECT_EQ(msg_log_list[0].color1, TCODColor::red);
  EXPECT_EQ(msg_log_list[0].color2, *c.color);
  std::vector<std::string> lines = out.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), std::string("Playername attacks ") + m.name + " for " +
                               std::to_string(c.troll_kind ? 4 : 5) + " hit points.");
  EXPECT_EQ(lines.back(), std::string("The ") + m.name + " laughs of your attack!");
  EXPECT_EQ(count_prefix(lines, "splats number(1-5): "), 1);
  EXPECT_EQ(count_prefix(lines, "monster target hp: "), 0);
  // The zero step after the kill picks up the blood the splatter left under the player.
  int carried = player.blood_carried;
  EXPECT_GT(carried, 0);
  EXPECT_EQ(tile_at(20, 20).blood_level, carried > 1 ? carried - 1 : carried);
}

// Death: state, glyph, four splatters and the banner centred black on white.
TEST_F(Bump, DeathSplattersAndPrintsTheBanner) {
  Stdout_capture out;
  player_death();
  EXPECT_EQ(game_state, dead);
  EXPECT_EQ(player.glyph, 'X');
  EXPECT_EQ(count_prefix(out.lines(), "splats number(1-5): "), 4);
  EXPECT_EQ(tile_at(20, 20).blood_level, 6);
  // "Your DEAD!!1ONE!" is 16 long: centred on column 64 it starts at 56.
  EXPECT_EQ(row_text(TCODConsole::root, 56, 86, 16), "Your DEAD!!1ONE!");
  EXPECT_EQ(TCODConsole::root->getChar(55, 86), ' ');
  EXPECT_EQ(fg_at(TCODConsole::root, 60, 86), TCODColor::black);
  EXPECT_EQ(bg_at(TCODConsole::root, 60, 86), TCODColor::white);
  EXPECT_EQ(player.x, 20);
  EXPECT_EQ(player.y, 20);
}
