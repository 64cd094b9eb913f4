// The platform layer: millisecond sleep, keyboard and mouse input, and the waits that
// end the program when the window is closed. Nothing else in the game calls SDL.
#pragma once

#include <libtcod.hpp>

#include <functional>

// Thrown by a blocking wait when the window was closed or a quit was requested;
// main() catches it and returns 0, as a close in the main loop does.
struct Window_closed {};

// Opens the root console in a window of width x height cells with libtcod's SDL renderer. SDL's
// emulation of the window's framebuffer through OpenGL is turned off first, unless the environment
// variable SDL_FRAMEBUFFER_ACCELERATION says otherwise.
void open_root_console(int width, int height, const char* title);

// Sleeps for ms milliseconds.
void sleep_ms(int ms);

// One non-blocking poll (TCODSystem::checkForEvent). The TEXT event that libtcod sends
// after a letter or Space is dropped, so one key press is one event.
TCOD_event_t poll_event(TCOD_key_t* key, TCOD_mouse_t* mouse);

// Blocks until a key press and returns it; flush drops the presses pending at the call.
// Throws Window_closed when the window is closed meanwhile.
TCOD_key_t wait_for_keypress(bool flush);

// Whether the key is held now.
bool is_key_pressed(TCOD_keycode_t key);

// The mouse state libtcod last recorded.
TCOD_mouse_t mouse_status();

// Test seams, empty in the game: wait_idle_hook runs on every turn of a blocking wait's
// loop, so a test can inject the events the wait is to see; key_held_hook and mouse_hook
// stand in for the held-key test and the mouse state.
extern std::function<void()> wait_idle_hook;
extern std::function<bool(TCOD_keycode_t)> key_held_hook;
extern std::function<TCOD_mouse_t()> mouse_hook;
