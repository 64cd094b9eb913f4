// The bump rule and the player's death.
#include "play/bump.h"

#include <iostream>

#include "display/blood.h"
#include "display/message_box.h"
#include "display/renderer.h"
#include "platform/platform.h"
#include "play/main9.h"

namespace {

// The player's hit flash: the monster on red ('-' in the ASCII view), the player on black,
// 250 ms on screen, then the frame redrawn. Throws Quit_request on a close or a quit signal.
void player_hit_flash(Object_monster& monster, Object_player& player) {
  char glyph = monster.glyph;
  monster.bg_color = TCODColor::red;
  player.bg_color = TCODColor::black;
  if (bigg == VIEW_ASCII) monster.glyph = '-';
  player.draw(true);
  monster.draw(true);
  if (bigg == VIEW_ASCII) {
    TCODConsole::blit(con, 0, 0, MAP_WIDTH, MAP_HEIGHT, TCODConsole::root, 0, 0, 1.0f, 1.0f);
  } else {
    TCODConsole::blit(con, off_xx, off_yy, MAP_WIDTH, MAP_HEIGHT, TCODConsole::root, 0, 0, 1.0f, 1.0f);
  }
  flush_console();
  sleep_ms(250);
  if (bigg == VIEW_ASCII) monster.glyph = glyph;
  clear_con();
  fov_recompute = true;
  render_all();
  flush_console();
}

void kill_monster(Object_monster& monster) {
  killall -= 1;
  bloodsplat(monster);
  msg_log record;
  // "an Orc", "a Troll": the article follows the first letter of the name.
  const char* fmt = monster.name[0] == 'O' ? "You've %ckilled%c an %c%s%c!" : "You've %ckilled%c a %c%s%c!";
  record.format(fmt, TCOD_COLCTRL_1, TCOD_COLCTRL_STOP, TCOD_COLCTRL_2, monster.name, TCOD_COLCTRL_STOP);
  record.color1 = TCODColor::red;
  record.color2 = monster.color;
  msg_log_list.push_back(record);

  monster.glyph = '%';
  monster.color = monsterdead;
  monster.blocks = false;
  monster.alive = false;

  // The splatter may have stained the player's own tile.
  player.move(0, 0);
  fov_recompute = true;
  render_all();
  flush_console();
}

void hit_monster(Object_monster& monster) {
  if (bigg2 == 0) player_hit_flash(monster, player);

  msg_log record;
  record.format("You've hit a %c%s%c!", TCOD_COLCTRL_1, monster.name, TCOD_COLCTRL_STOP);
  record.color1 = monster.color;
  msg_log_list.push_back(record);

  // The box lands on con, clear of the player; the next redraw of con replaces it.
  show_hit_box(player);
  std::cout << "monster target hp: " << monster.fighter.hp << '\n';
}

}  // namespace

void player_move_attack(int dx, int dy) {
  int tx = player.x + dx;
  int ty = player.y + dy;

  // The last living monster on the cell in list order; remains are never chosen.
  Object_monster* target = nullptr;
  for (Object_monster& m : monvector) {
    if (m.x == tx && m.y == ty && m.alive) target = &m;
  }

  if (target == nullptr || player.move_points <= 3) {
    m_x = dx;
    m_y = dy;
    return;
  }

  player.fighter.attack(player, *target, false);
  player.move_points -= 4;
  if (target->fighter.hp <= 0) {
    kill_monster(*target);
  } else {
    hit_monster(*target);
  }
  m_x = 0;
  m_y = 0;
  std::cout << "The " << target->name << " laughs of your attack!" << '\n';
}

void player_death() {
  // Only the cell of this stand-in is read by the splatter.
  Object_monster corpse(player.x, player.y, '\0', TCODColor::black, TCODColor::black, 0, Fighter(0, 0, 0, 0));
  game_state = dead;
  player.glyph = 'X';
  bloodsplat(corpse);
  bloodsplat(corpse);
  bloodsplat(corpse);
  bloodsplat(corpse);

  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_CENTER);
  root->setBackgroundFlag(TCOD_BKGND_SET);
  TCODConsole::setColorControl(TCOD_COLCTRL_1, TCODColor::black, TCODColor::white);
  root->print(64, 86, "%cYour DEAD!!1ONE!%c", TCOD_COLCTRL_1, TCOD_COLCTRL_STOP);
}
