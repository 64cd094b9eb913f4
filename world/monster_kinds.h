// The two monster kinds, orc and troll, one row each as the level generator spawns them, and a
// monster's full movement points, told by its colour as play control tells the kinds apart.
#pragma once

#include <libtcod.hpp>

#include "world/actors.h"

// One kind of monster as it spawns.
struct Monster_kind {
  const char* name;
  char glyph;
  const TCODColor* color;  // the global orc or troll: a monster is of the kind whose colour it has
  int spare_value;
  int hp;  // the Fighter's values
  int defense;
  int power;
  int spare_stat;
  int move_points;  // full movement points
  int spd;
};

constexpr int ORC_KIND = 0;
constexpr int TROLL_KIND = 1;
extern const Monster_kind MONSTER_KINDS[2];  // indexed by ORC_KIND and TROLL_KIND

// A monster's full movement points: the orc's when it has the orc colour, else the troll's.
int full_move_points(const Object_monster& monster);
