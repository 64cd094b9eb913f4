// The actor records: the combat values Fighter with the attack rule (attack.cpp), the player and
// the monsters, with their movement (actor_movement.cpp) and drawing on the map console
// (actor_drawing.cpp).
#pragma once

#include <libtcod.hpp>

#include "chargen/statistics.h"

class AI;
class Object_player;
class Object_monster;

// Combat values of an actor.
class Fighter {
 public:
  int spare_stat;
  int max_hp;
  int hp;
  int defense;
  int power;

  Fighter(int hp, int defense, int power, int spare_stat);

  // One blow between the player and a monster; monster_attacks picks the attacker.
  void attack(Object_player& player, Object_monster& monster, bool monster_attacks);
  // Lowers hp by damage when damage is above 0.
  void take_damage(int damage);
};

class Object_player {
 public:
  char name[20];
  int x;
  int y;
  char glyph;
  TCODColor color;
  TCODColor bg_color;
  int spare_value;
  int blood_carried;
  bool blocks;
  Fighter fighter;
  Statistics stats;
  int move_points;
  int spd;
  int initiative;
  int initiative_total;

  Object_player(int x, int y, char glyph, TCODColor color, TCODColor bg_color, int spare_value,
                Fighter fighter, Statistics stats);
  ~Object_player();

  // One step by (dx, dy) with blood footprints and the edge guard; (0, 0) is the zero step.
  void move(int dx, int dy);
  // Draws the player on con; keep_bg false first samples the background from con.
  void draw(bool keep_bg);
  // Erases the player's cell(s) on con.
  void clear();
};

class Object_monster {
 public:
  char name[20];
  int x;
  int y;
  char glyph;
  TCODColor color;
  TCODColor bg_color;
  int spare_value;
  int blood_carried;
  bool blocks;
  Fighter fighter;
  AI* ai;  // not owned
  bool alive;
  int alerted;
  int spare_word;
  int target_x;
  int target_y;
  bool stuck;
  int alert_timer;
  bool recovering;
  bool spare_flag;
  int move_points;
  bool in_combat;
  int spd;
  int initiative;
  int initiative_total;

  Object_monster(int x, int y, char glyph, TCODColor color, TCODColor bg_color, int spare_value,
                 Fighter fighter);
  ~Object_monster();

  // One step with the sidestep rule; side picks the sidestep direction (false: -1, true: +1).
  void move(int dx, int dy, bool side);
  // One step of at most one cell towards the target cell.
  void move_towards(int target_x, int target_y);
  // Straight-line distance to the cell.
  float distance_to(int x, int y);
  // Draws the monster on con; keep_bg false first samples the background from con.
  void draw(bool keep_bg);
};
