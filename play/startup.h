// Start-up of the program and the hand-over to the menus and the main loop.
#pragma once

// main's start-up steps: font, frame rate, first level, window, glyph bindings.
void start_up();

// The whole program after static initialisation; returns main's exit code (always 0).
int kyr_main();
