// The main loop and normal mode.
#include "play/main_loop.h"

#include "play/main9.h"

void run_main_loop() {
  while (!TCODConsole::isWindowClosed()) TCODConsole::flush();
}
void draw_status_lines() {}
void monster_phase() {}
void regenerate_move_points() {}
