// The title menu and the menu key reader.
#include "chargen/title_menu.h"

#include "platform/platform.h"
#include "play/main9.h"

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

void draw_menu_1(int menu_pos) {
  static const char* const entries[3] = {"Generate new character", "Skip generation", "Quit"};
  TCODConsole* root = TCODConsole::root;
  root->setAlignment(TCOD_LEFT);
  root->setBackgroundFlag(TCOD_BKGND_SET);
  for (int i = 1; i <= 3; ++i) {
    bool highlighted = (i == menu_pos);
    root->setDefaultForeground(highlighted ? TCODColor::black : TCODColor::white);
    root->setDefaultBackground(highlighted ? TCODColor::white : TCODColor::black);
    root->print(20, 29 + i, "%s", entries[i - 1]);
  }
  root->setDefaultForeground(TCODColor::white);
  root->setDefaultBackground(TCODColor::black);
}

Title_choice title_loop() {
  bool running = true;
  int menu_pos = 1;
  int key = no_key;
  while (running) {
    TCODConsole::root->clear();
    draw_menu_1(menu_pos);
    key = menu_1();
    if (key == move_up) menu_pos = (menu_pos == 1) ? 3 : menu_pos - 1;
    if (key == move_down) menu_pos = (menu_pos == 3) ? 1 : menu_pos + 1;
    if (key == action && (menu_pos == 1 || menu_pos == 2)) running = false;
    if (key == action && menu_pos == 3) return Title_choice::end_program;
    if (TCODConsole::isWindowClosed()) return Title_choice::end_program;
    TCODConsole::flush();
  }
  return menu_pos == 1 ? Title_choice::generate : Title_choice::skip;
}
