// The platform layer over libtcod's event calls and the system sleep.
#include "platform/platform.h"

#include <SDL.h>

#include <chrono>
#include <thread>

std::function<void()> wait_idle_hook;
std::function<bool(TCOD_keycode_t)> key_held_hook;
std::function<TCOD_mouse_t()> mouse_hook;

void open_root_console(int width, int height, const char* title) {
  // Without a GPU (Xvfb, most CI machines) that emulation runs on Mesa's software rasteriser and costs
  // several times what the game's own frames cost; the pixels are the same without it. At default
  // priority, so that a user's environment variable still wins.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  TCODConsole::initRoot(width, height, title, false, TCOD_RENDERER_SDL);
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TCOD_event_t poll_event(TCOD_key_t* key, TCOD_mouse_t* mouse) {
  int ev = TCODSystem::checkForEvent(TCOD_EVENT_ANY, key, mouse);
  // libtcod follows a letter's press with a TEXT press that carries no character.
  if ((ev & TCOD_EVENT_KEY_PRESS) && key->vk == TCODK_TEXT) {
    ev &= ~TCOD_EVENT_KEY_PRESS;
    *key = TCOD_key_t{};
  }
  return static_cast<TCOD_event_t>(ev);
}

TCOD_key_t wait_for_keypress(bool flush) {
  TCOD_key_t key{};
  TCOD_mouse_t mouse{};
  if (flush) {
    while (TCODSystem::checkForEvent(TCOD_EVENT_ANY, &key, &mouse) != TCOD_EVENT_NONE) {
    }
    // Key presses libtcod has not taken from SDL yet are dropped too; a close request stays.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  }
  // libtcod's own wait ignores a closed window; this one ends the program instead.
  for (;;) {
    if (TCODConsole::isWindowClosed()) throw Window_closed{};
    if (wait_idle_hook) wait_idle_hook();
    key = TCOD_key_t{};
    if (poll_event(&key, &mouse) & TCOD_EVENT_KEY_PRESS) return key;
    if (TCODConsole::isWindowClosed()) throw Window_closed{};
    sleep_ms(10);
  }
}

bool is_key_pressed(TCOD_keycode_t key) {
  if (key_held_hook) return key_held_hook(key);
  return TCODConsole::isKeyPressed(key);
}

TCOD_mouse_t mouse_status() {
  if (mouse_hook) return mouse_hook();
  return TCODMouse::getStatus();
}
