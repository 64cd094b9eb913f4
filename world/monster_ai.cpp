// Monster behaviour: one decision of BasicMonster per call, and the monster's hit flash.
#include "world/monster_ai.h"

#include <iostream>

#include "display/message_box.h"
#include "display/renderer.h"
#include "platform/platform.h"
#include "play/main9.h"

AI::AI() {}
bool AI::take_turn(Object_monster&, Object_player&, int, int, bool) { return false; }

BasicMonster::BasicMonster() {}

bool BasicMonster::take_turn(Object_monster& monster, Object_player& player, int target_x, int target_y,
                             bool in_fov) {
  std::cout << "The " << monster.name << " is active! " << '\n';
  float distance = monster.distance_to(target_x, target_y);

  // Far from the target, or hunting a target out of the player's sight: one step closer.
  if (distance >= 2.0f || (monster.alerted == 1 && !in_fov)) {
    if (monster.move_points <= 0) return false;
    monster.move_towards(target_x, target_y);
    monster.move_points -= 1;
    std::cout << "The " << monster.name << " is moving." << '\n';
    return false;
  }
  if (!in_fov) return false;
  // Too few points for a blow: the monster gives up the rest of its turn.
  if (monster.move_points <= 3) {
    monster.move_points = 0;
    return false;
  }
  monster_hit_flash(monster, player);
  monster.fighter.attack(player, monster, true);
  flush_console();
  monster.move_points -= 4;
  return true;
}

void monster_hit_flash(Object_monster& monster, Object_player& player) {
  player.bg_color = TCODColor::red;
  monster.bg_color = TCODColor::black;
  player.glyph = '/';
  player.draw(true);
  monster.draw(true);

  show_hit_box(player);

  // Under the ASCII view's minimap overlay the root keeps its picture.
  if (bigg != VIEW_ASCII) {
    TCODConsole::blit(con, off_xx, off_yy, MAP_WIDTH, MAP_HEIGHT, TCODConsole::root, 0, 0, 1.0f, 1.0f);
  } else if (bigg2 == 0) {
    TCODConsole::blit(con, 0, 0, MAP_WIDTH, MAP_HEIGHT, TCODConsole::root, 0, 0, 1.0f, 1.0f);
  }
  flush_console();
  sleep_ms(250);

  player.glyph = '@';
  clear_con();
  fov_recompute = true;
}
