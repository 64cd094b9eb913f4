// The attack rule: damage, trace lines, the log record of a monster's blow, take_damage.
#include <cstring>
#include <string>
#include <vector>

#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

// The rule reads no map: the globals as start-up leaves them are enough.
class Attack : public Game_fixture {};

}  // namespace

// Damage at or below 0 must change nothing; only a monster's damaging blow is logged.
TEST_F(Attack, AttackRuleTable) {
  struct Case {
    const char* name;
    bool monster_attacks;
    bool troll_kind;
    int attacker_power;
    int defender_defense;
    int player_hp_after;
    int monster_hp_after;
    const char* line;
    size_t records;
  } cases[] = {
      {"troll hurts", true, true, 4, 2, 28, 12, "Troll attacks Playername for 2 hit points.", 1},
      {"orc at zero", true, false, 2, 2, 30, 10, "Orc attacks Playername but it has no effect!", 0},
      {"orc below zero", true, false, 1, 2, 30, 10, "Orc attacks Playername but it has no effect!", 0},
      {"player hurts", false, false, 5, 0, 30, 5, "Playername attacks Orc for 5 hit points.", 0},
      {"player at zero", false, true, 1, 1, 30, 12, "Playername attacks Troll but it has no effect!", 0},
      {"player below zero", false, true, 0, 1, 30, 12, "Playername attacks Troll but it has no effect!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    Object_monster& m = monvector[add_monster(21, 20, c.troll_kind)];
    if (c.monster_attacks) {
      m.fighter.power = c.attacker_power;
      player.fighter.defense = c.defender_defense;
    } else {
      player.fighter.power = c.attacker_power;
      m.fighter.defense = c.defender_defense;
    }
    Stdout_capture out;
    Fighter& attacker = c.monster_attacks ? m.fighter : player.fighter;
    attacker.attack(player, m, c.monster_attacks);
    EXPECT_EQ(out.lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(player.fighter.hp, c.player_hp_after);
    EXPECT_EQ(m.fighter.hp, c.monster_hp_after);
    EXPECT_EQ(msg_log_list.size(), c.records);
  }
}

// The log record's bytes and colours: a wrong control byte recolours the whole line.
TEST_F(Attack, MonsterBlowRecord) {
  Object_monster& m = monvector[add_monster(21, 20, true)];
  Stdout_capture out;
  m.fighter.attack(player, m, true);
  ASSERT_EQ(msg_log_list.size(), 1u);
  const msg_log& r = msg_log_list[0];
  EXPECT_STREQ(r.text,
               "The \x01Troll\x08 hits you for \x02"
               "2\x08 damage.");
  EXPECT_EQ(r.color1, troll);
  EXPECT_EQ(r.color2, TCODColor::red);
  EXPECT_EQ(r.color3, TCODColor::black);
  EXPECT_EQ(r.color4, TCODColor::black);
  EXPECT_EQ(r.color5, TCODColor::black);
}

// Guards against a long monster name running the record's text past its 50 bytes.
TEST_F(Attack, MonsterBlowRecordIsCutAt49Characters) {
  Object_monster& m = monvector[add_monster(21, 20)];
  std::strcpy(m.name, "Nineteen_letters_xy");
  m.fighter.power = 12;  // a two-digit damage
  Stdout_capture out;
  m.fighter.attack(player, m, true);
  ASSERT_EQ(msg_log_list.size(), 1u);
  EXPECT_EQ(std::strlen(msg_log_list[0].text), 49u);
  EXPECT_EQ(player.fighter.hp, 20);
}

// A negative damage must not heal; hp has no floor.
TEST_F(Attack, TakeDamageOnlyWhenPositive) {
  Fighter f(10, 0, 3, 2);
  f.take_damage(0);
  f.take_damage(-4);
  EXPECT_EQ(f.hp, 10);
  f.take_damage(13);
  EXPECT_EQ(f.hp, -3) << "hp has no floor";
  EXPECT_EQ(f.max_hp, 10);
}
