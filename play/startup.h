// Start-up of the program and the hand-over to the menus and the main loop.
#pragma once

#include <string>

// Thrown by start_up when the game cannot start; message is the one line for standard error:
// what is wrong and what to do.
struct Start_up_failed {
  std::string message;
};

// main's start-up steps: font, frame rate, first level, window, glyph bindings. Throws
// Start_up_failed when the font sheet is unusable, its window would not fit the display, or no
// display can be reached or the window did not open on one, and Quit_request on a quit signal
// before the window opens.
void start_up();

// The whole program after static initialisation; returns main's exit code: 1 when start-up
// failed, the trace could not be written or an error ended the game (each said in one line on
// standard error), else 0.
int kyr_main();
