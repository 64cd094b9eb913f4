// The attack rule and the monster behaviour.
#include "world/monster_ai.h"

#include "play/main9.h"

void Fighter::attack(Object_player&, Object_monster&, bool) {}
void Fighter::take_damage(int damage) {
  if (damage > 0) hp -= damage;
}

AI::AI() {}
bool AI::take_turn(Object_monster&, Object_player&, int, int, bool) { return false; }

BasicMonster::BasicMonster() {}
bool BasicMonster::take_turn(Object_monster&, Object_player&, int, int, bool) { return false; }

void monster_hit_flash(Object_monster&, Object_player&) {}
