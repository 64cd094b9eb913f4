// The left-button presses noted by an event watch, given out once libtcod has taken them.
#include "platform/mouse_presses.h"

#include <SDL.h>

#include <cstddef>
#include <deque>
#include <libtcod.hpp>

namespace {

// Every button's presses, in the order they entered SDL's queue, until given out: the ones at the
// end may still be queued.
std::deque<SDL_MouseButtonEvent> noted;

// The watch sees every event as it enters SDL's queue, whoever takes it off later.
int SDLCALL note_press(void*, SDL_Event* e) {
  if (e->type == SDL_MOUSEBUTTONDOWN) noted.push_back(e->button);
  return 0;
}

}  // namespace

void note_left_presses() {
  // Removed first, so that it is there once; SDL drops its watches when it quits.
  SDL_DelEventWatch(note_press, nullptr);
  SDL_AddEventWatch(note_press, nullptr);
  noted.clear();
}

std::vector<Mouse_press> take_left_presses() {
  // The queue keeps its order, so the presses still in it are the last ones noted.
  const int queued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN);
  const std::size_t waiting = queued > 0 ? static_cast<std::size_t>(queued) : 0;
  std::vector<Mouse_press> taken;
  while (noted.size() > waiting) {
    SDL_Event e{};
    e.button = noted.front();
    noted.pop_front();
    if (e.button.button != SDL_BUTTON_LEFT) continue;
    // libtcod's own reading of the event's pixels as a cell.
    TCOD_mouse_t where{};
    TCOD_sys_process_mouse_event(&e, &where);
    taken.push_back({where.cx, where.cy});
  }
  return taken;
}
