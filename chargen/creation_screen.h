// The character-creation screen: the creation loop, the sheet and its frame.
#pragma once

#include <vector>

#include "chargen/statistics.h"

constexpr int phase_roll = 0;
constexpr int phase_bind = 1;
constexpr int phase_complete = 2;

// Draws one frame on the root and performs the pending bind and roll.
void draw_menu_2(int menu_pos, int number_pos, int category_pos, int roll_request, int phase,
                 Statistics& scratch, bool bind_request, int rolled);

// The window frame with its "[ title - subtitle ]" line.
void draw_frame(const char* title, const char* subtitle);

// Dot leaders of the three value columns on the given rows.
void dotme(std::vector<int> rows);

// Runs the creation loop; true when play follows, false when the program is to end.
bool creation_loop();
