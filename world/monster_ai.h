// Monster behaviour: the AI base class, BasicMonster, and the monster's hit flash.
#pragma once

#include "world/actors.h"

class AI {
 public:
  AI();
  // One decision for the monster; true exactly when it attacked the player. Throws Quit_request on a
  // close or a quit signal (BasicMonster's blow flashes and flushes).
  virtual bool take_turn(Object_monster& monster, Object_player& player, int target_x, int target_y,
                         bool in_fov);
};

class BasicMonster : public AI {
 public:
  BasicMonster();
  bool take_turn(Object_monster& monster, Object_player& player, int target_x, int target_y,
                 bool in_fov) override;
};

// The "Hit!" flash a monster shows before its blow: player on red, box on con, con onto the root
// (except under the ASCII view's minimap overlay), flush, 250 ms. Throws Quit_request on a close or a
// quit signal.
void monster_hit_flash(Object_monster& monster, Object_player& player);
