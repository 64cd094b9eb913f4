// Start-up of the program and the hand-over to the menus and the main loop.
#pragma once

#include <string>

// Thrown by start_up when the game cannot start; message is the one line for standard error:
// what is wrong and what to do.
struct Start_up_failed {
  std::string message;
};

// What is wrong with the font sheet at path, as a line for the player; empty when it opens as
// a PNG of 16 x 256 equal cells, the layout the game needs, whose size in pixels then goes to
// cell_width and cell_height when given.
std::string font_sheet_problem(const std::string& path, int* cell_width = nullptr,
                               int* cell_height = nullptr);

// The line for the player when a sheet of cells larger than the game's default 8 x 8 pixels
// makes a window larger than the display; else empty.
std::string window_too_large(int cell_width, int cell_height, int display_width, int display_height);

// main's start-up steps: font, frame rate, first level, window, glyph bindings. Throws
// Start_up_failed when the font sheet is unusable, its window would not fit the display, or no
// display can be reached or the window did not open on one, and Quit_request on a quit signal
// before the window opens.
void start_up();

// The whole program after static initialisation; returns main's exit code: 1 when start-up
// failed, else 0.
int kyr_main();
