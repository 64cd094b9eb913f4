// Start-up and the run of the program from the title menu to the end of play.
#include "play/startup.h"

#include <cstring>

#include "chargen/creation_screen.h"
#include "chargen/title_menu.h"
#include "display/glyphs.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "play/main_loop.h"
#include "world/level_generator.h"

void start_up() {
  TCODConsole::setCustomFont("terminal.png", TCOD_FONT_LAYOUT_ASCII_INCOL, 16, 256);
  TCODSystem::setFps(LIMIT_FPS);
  myvector.push_back(&player);
  make_map(player);
  fill_fov_map(fov_map);
  fill_fov_map(fov_map_mons);
  player.bg_color = color_dark_ground;
  std::strcpy(player.name, "Playername");
  fov_recompute = true;
  open_root_console(win_x, win_y, "Kyr");
  game_state = playing;
  player.move_points = PLAYER_MOVE_POINTS;
  player.spd = 6;
  install_glyphs();
}

int kyr_main() {
  try {
    start_up();
    Title_choice choice = title_loop();
    if (choice == Title_choice::end_program) return 0;
    if (choice == Title_choice::generate && !creation_loop()) return 0;
    run_main_loop();
  } catch (const Window_closed&) {
    // A close during a blocking wait ends the program like a close in the main loop.
  }
  return 0;
}
