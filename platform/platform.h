// The platform layer: millisecond sleep, keyboard and mouse input, the flush of the console and
// the waits and pauses that end the program when the window is closed. Nothing else in the game
// calls SDL.
#pragma once

#include <functional>
#include <libtcod.hpp>
#include <string>

// The program's way out by exception: thrown wherever the game notices that it is to end (its
// window closed, a quit signal: SIGTERM, SIGINT or SIGHUP), by a wait, a pause, a flush or a
// write-out of the trace that waits for its reader, and carried up through every caller to
// kyr_main, which catches it, closes the window, finishes the trace and returns 0. Each function
// that can throw it says so in its contract.
struct Quit_request {};

// The first thing the program does: opens /dev/null on each of the standard descriptors 0, 1
// and 2 that the parent left closed (else the next file opened, the X connection among them,
// would take its number), and makes SIGTERM, SIGINT and SIGHUP a quit request, unblocked if the
// parent blocked them (but left ignored if it ignored them). A game that has not ended
// quit_grace_ms after a quit signal (a display that no longer answers), or that gets a second one,
// is ended at once, with what the readers of its trace and error lines take without waiting.
void guard_process();

// Whether SIGTERM, SIGINT or SIGHUP has arrived since guard_process().
bool quit_signal_received();

// A descriptor that turns readable when a quit signal arrives, for a wait in poll(); -1 before
// guard_process().
int quit_signal_fd();

// Closes the window (at a way out, before the rest of the trace is written), stops the video
// start_video held and releases the display check's connection; nothing of what is not open.
void close_root_console();

// Starts SDL's video, once, for the window to open on, on driver when one is given (the display
// check's find; SDL_VIDEODRIVER still wins): SDL's emulation of the window's framebuffer through
// OpenGL is turned off first, unless the environment variable SDL_FRAMEBUFFER_ACCELERATION says
// otherwise, and the event filter installed that lets a prompt's wait drop the auto-repeats of a
// held key. False when no video driver starts.
bool start_video(const std::string& driver = "");

// Opens the root console in a window of width x height cells with libtcod's SDL renderer, on the
// video start_video started (it starts it when not started yet).
void open_root_console(int width, int height, const char* title);

// Whether the window was closed or a quit requested (a quit signal among them). Looks at SDL's
// queue without taking anything off it, so a key typed meanwhile still reaches the next poll.
bool quit_requested();

// Throws Quit_request when quit_requested().
void end_if_quit_requested();

// Sleeps for ms milliseconds; throws Quit_request as soon as a close or quit is requested.
void sleep_ms(int ms);

// TCODConsole::flush (paced at the frame rate), after writing out the trace gathered so far. Throws
// Quit_request on a close or a quit signal while the trace waits for its reader.
void flush_console();

// One non-blocking poll (TCODSystem::checkForEvent) that reports at most one key press, the
// oldest one pending. Key releases and the TEXT event that libtcod sends after a letter or
// Space are passed over, so that neither costs a poll of its own. An auto-repeated press that
// has an earlier press still waiting ahead of it is dropped (with a letter's text event): a
// held key acts at most once per poll and stops at most one poll after its release.
TCOD_event_t poll_event(TCOD_key_t* key, TCOD_mouse_t* mouse);

// Blocks until a key press and returns it. With flush, a prompt's wait: the presses pending at
// the call are dropped, and so are the auto-repeats of a key held from before, so that only a
// press made after the call answers it.
// Shows the last frame again when the window is exposed, resized or restored meanwhile.
// Throws Quit_request on a close or a quit signal meanwhile.
TCOD_key_t wait_for_keypress(bool flush);

// The same wait for a prompt opened by the letter key: the presses typed since are kept, and
// the letter's own auto-repeats (the key still held) are dropped, pending or to come. Throws
// Quit_request on a close or a quit signal meanwhile.
TCOD_key_t wait_for_keypress_after(char letter);

// Whether the key is held now.
bool is_key_pressed(TCOD_keycode_t key);

// The mouse state libtcod last recorded.
TCOD_mouse_t mouse_status();

// Test seams, empty in the game: wait_idle_hook runs on every turn of a blocking wait's
// loop, so a test can inject the events the wait is to see; key_held_hook and mouse_hook
// stand in for the held-key test and the mouse state; sleep_hook, when set, is given the
// milliseconds of every sleep_ms in place of the sleep.
extern std::function<void()> wait_idle_hook;
extern std::function<bool(TCOD_keycode_t)> key_held_hook;
extern std::function<TCOD_mouse_t()> mouse_hook;
extern std::function<void(int)> sleep_hook;
// How long the game has to end by itself after a quit signal before it is ended at once (500 ms).
extern long quit_grace_ms;
