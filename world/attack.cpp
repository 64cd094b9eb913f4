// The attack rule: one blow between the player and a monster, damage as power minus defense.
#include <iostream>

#include "play/main9.h"

// The four selections swap the roles on monster_attacks, so one formula serves both directions and
// reads only the player's and the monster's fighters.
void Fighter::attack(Object_player& player, Object_monster& monster, bool monster_attacks) {
  const char* attacker_name = monster_attacks ? monster.name : player.name;
  const char* defender_name = monster_attacks ? player.name : monster.name;
  Fighter& attacker = monster_attacks ? monster.fighter : player.fighter;
  Fighter& defender = monster_attacks ? player.fighter : monster.fighter;

  // There is no floor and no randomness: power 5 against defense 2 deals 3, while power 2 against
  // defense 2 gives 0 and takes the no-effect branch.
  int damage = attacker.power - defender.defense;
  if (damage > 0) {
    std::cout << attacker_name << " attacks " << defender_name << " for " << damage << " hit points." << '\n';
    defender.take_damage(damage);
    // Only a monster's blow reaches the message log; the colour controls draw the name in color1
    // and the damage in color2.
    if (monster_attacks) {
      msg_log record;
      record.format("The %c%s%c hits you for %c%d%c damage.", TCOD_COLCTRL_1, monster.name, TCOD_COLCTRL_STOP,
                    TCOD_COLCTRL_2, damage, TCOD_COLCTRL_STOP);
      record.color1 = monster.color;
      record.color2 = TCODColor::red;
      msg_log_list.push_back(record);
    }
  } else {
    std::cout << attacker_name << " attacks " << defender_name << " but it has no effect!" << '\n';
  }
}

void Fighter::take_damage(int damage) {
  // hp may drop below zero here, as nothing clamps it.
  if (damage > 0) hp -= damage;
}
