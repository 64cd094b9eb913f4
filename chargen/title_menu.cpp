// The title menu, the menu key reader and the end of a menu pass.
#include "chargen/title_menu.h"

#include <libtcod.hpp>

#include "platform/platform.h"

// Any event other than a key press, such as a key release or a mouse event, yields no_key.
int menu_1() {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  if (poll_event(&key, &mouse) != TCOD_EVENT_KEY_PRESS) return no_key;
  switch (key.vk) {
    case TCODK_UP:
    case TCODK_LEFT:
      return move_up;
    case TCODK_DOWN:
    case TCODK_RIGHT:
      return move_down;
    case TCODK_ENTER:
    case TCODK_SPACE:
      return action;
    default:
      return no_key;
  }
}

void print_menu_entries(int x, int y, const char* const* entries, int count, int menu_pos) {
  TCODConsole* root = TCODConsole::root;
  for (int i = 1; i <= count; ++i) {
    bool highlighted = (i == menu_pos);
    root->setDefaultForeground(highlighted ? TCODColor::black : TCODColor::white);
    root->setDefaultBackground(highlighted ? TCODColor::white : TCODColor::black);
    root->print(x, y + i - 1, "%s", entries[i - 1]);
  }
  // Resetting the colours keeps later prints on root from inheriting the highlight's black on
  // white.
  root->setDefaultForeground(TCODColor::white);
  root->setDefaultBackground(TCODColor::black);
}

void draw_menu_1(int menu_pos) {
  static const char* const entries[3] = {"Generate new character", "Skip generation", "Quit"};
  TCODConsole::root->setAlignment(TCOD_LEFT);
  // TCOD_BKGND_SET makes each entry's background colour paint its cells, which is what shows the
  // highlighted entry.
  TCODConsole::root->setBackgroundFlag(TCOD_BKGND_SET);
  print_menu_entries(20, 30, entries, 3, menu_pos);
}

int wrap_menu_pos(int menu_pos, int key, int count) {
  // With count 3, move_up from 1 gives 3 and move_down from 3 gives 1; any other key leaves the
  // cursor where it is.
  if (key == move_up) return (menu_pos == 1) ? count : menu_pos - 1;
  if (key == move_down) return (menu_pos == count) ? 1 : menu_pos + 1;
  return menu_pos;
}

bool end_menu_pass() {
  if (quit_requested()) return false;
  flush_console();
  return true;
}

bool title_pass(Title_state& state) {
  TCODConsole::root->clear();
  draw_menu_1(state.menu_pos);
  state.key = menu_1();
  state.menu_pos = wrap_menu_pos(state.menu_pos, state.key, 3);
  // Confirming entry 1 or 2 only stops the loop, so this pass still ends normally and flushes its
  // frame; title_loop then reads menu_pos.
  if (state.key == action && (state.menu_pos == 1 || state.menu_pos == 2)) state.running = false;
  // "Quit" returns before end_menu_pass, so this frame is never flushed.
  if (state.key == action && state.menu_pos == 3) return false;
  return end_menu_pass();
}

Title_choice title_loop() {
  Title_state state;
  while (state.running) {
    if (!title_pass(state)) return Title_choice::end_program;
  }
  // Only menu_pos 1 or 2 can stop the loop, so anything other than 1 here is "Skip generation".
  return state.menu_pos == 1 ? Title_choice::generate : Title_choice::skip;
}
