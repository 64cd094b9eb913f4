// The key dispatchers and the commands they run.
#include "play/commands.h"

#include <iostream>

#include "display/message_box.h"
#include "display/renderer.h"
#include "platform/platform.h"
#include "play/bump.h"
#include "play/main9.h"
#include "world/level_generator.h"

namespace {

// One arrow: its key code, its step and the dig prompt's trace line. Tested in this order.
struct Direction {
  TCOD_keycode_t vk;
  int dx;
  int dy;
  const char* dig_line;
};

const Direction directions[] = {
    {TCODK_UP, 0, -1, "Dig up."},
    {TCODK_DOWN, 0, 1, "Dig down."},
    {TCODK_LEFT, -1, 0, "Dig left."},
    {TCODK_RIGHT, 1, 0, "Dig right."},
};

// One non-blocking poll. A poll that reports no key press (nothing, mouse motion, a release)
// gives a key that matches no command.
TCOD_key_t poll_key() {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  if (!(poll_event(&key, &mouse) & TCOD_EVENT_KEY_PRESS)) key = TCOD_key_t{};
  return key;
}

bool is_letter(const TCOD_key_t& key, char letter) { return key.vk == TCODK_CHAR && key.c == letter; }

const Direction* arrow_of(const TCOD_key_t& key) {
  for (const Direction& d : directions) {
    if (key.vk == d.vk) return &d;
  }
  return nullptr;
}

// An arrow: footprints fade by one, then the bump rule attacks or records the step. Throws
// Quit_request on a close or a quit signal.
void arrow_step(Object_player& player, const Direction& d) {
  player.blood_carried -= 1;
  player_move_attack(d.dx, d.dy);
}

}  // namespace

int handle_keys(Object_player& player) {
  TCOD_key_t key = poll_key();
  if (is_letter(key, 'q')) return quit;
  if (is_letter(key, 'v')) {
    revealdungeon = !revealdungeon;
    sleep_ms(100);
  }
  if (is_letter(key, 'd')) {
    debug = !debug;
    sleep_ms(100);
  }
  if (is_letter(key, 'r')) regenerate_and_revive();
  if (game_state != playing) return took_turn;
  if (is_letter(key, 'p')) {
    dig_prompt();
    return took_turn;
  }
  if (const Direction* d = arrow_of(key)) {
    arrow_step(player, *d);
    return took_turn;
  }
  m_x = 0;
  m_y = 0;
  return no_turn;
}

int handle_combat(Object_player& player) {
  TCOD_key_t key = poll_key();
  if (is_letter(key, 'x')) return end_combat;
  if (is_letter(key, 'q')) return quit2;
  if (is_letter(key, 'd')) {
    debug = !debug;
    sleep_ms(100);
  }
  if (is_letter(key, 'r')) {
    regenerate_and_revive();
    return end_combat;
  }
  if (game_state == playing) {
    if (is_letter(key, 'p')) {
      dig_prompt();
      return took_turn;
    }
    const Direction* d = arrow_of(key);
    if (d == nullptr) {
      m_x = 0;
      m_y = 0;
      return no_turn;
    }
    arrow_step(player, *d);
  }
  // Where the player stands now: the combat slot applies the recorded step after this returns.
  std::cout << "player.x: " << player.x << " player.y: " << player.y << '\n';
  return took_turn;
}

void regenerate_and_revive() {
  m_x = 0;
  m_y = 0;
  std::cout << " Monster array: " << monvector.size() << '\n';
  monvector.clear();
  std::cout << " Monster array: " << monvector.size() << '\n';
  make_map(player);
  player.blood_carried = 0;
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
  fov_recompute = true;
  player.fighter.hp = 30;
  player.glyph = '@';
  game_state = playing;
  player.move_points = PLAYER_MOVE_POINTS;
  set_black();
  alreadydead = 0;
  render_all();
  flush_console();
}

void dig_prompt() {
  m_x = 0;
  m_y = 0;
  TCODConsole::root->clear();
  // The pass erased the player from con just before the poll.
  player.draw(false);
  show_mesg_box(player, "Give a direction to dig dungeon", TCODColor::white);
  TCODConsole::blit(con, 0, 0, win_x, win_y, TCODConsole::root, 0, 0, 1.0f, 1.0f);
  flush_console();

  // The keys typed since the 'p' count, so that an arrow typed right after it digs: an arrow
  // press chooses its own direction, any other press the first arrow held, and with none held
  // the prompt waits again. Closing the window throws Quit_request, which ends the program.
  const Direction* chosen = nullptr;
  while (chosen == nullptr) {
    chosen = arrow_of(wait_for_keypress_after('p'));
    for (const Direction& d : directions) {
      if (chosen == nullptr && is_key_pressed(d.vk)) chosen = &d;
    }
  }

  std::cout << chosen->dig_line << '\n';
  if (Tile* tile = tile_ptr(player.x + chosen->dx, player.y + chosen->dy)) {
    tile->blocked = false;
    tile->block_sight = false;
  }
  mesg->clear();
  fill_fov_map(fov_map);
  fov_recompute = true;
}
