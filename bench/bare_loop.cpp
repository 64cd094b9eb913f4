// A bare libtcod loop to compare the game's idle cost with: the game's window (size, font and
// framebuffer setting, opened through the same platform call) flushed at the game's 20 frames per
// second with nothing drawn, until the window is closed. Its title tells it from the game's window.
#include <libtcod.hpp>

#include "display/font_sheet.h"
#include "platform/platform.h"
#include "play/main9.h"

int main() {
  use_font_sheet(KYR_FONT_PATH);
  TCODSystem::setFps(LIMIT_FPS);
  open_root_console(win_x, win_y, "Kyr bare loop");
  while (!TCODConsole::isWindowClosed()) {
    TCOD_key_t key;
    TCOD_mouse_t mouse;
    TCODSystem::checkForEvent(TCOD_EVENT_ANY, &key, &mouse);
    TCODConsole::flush();
  }
  return 0;
}
