// The character-creation screen: the creation loop, the sheet and its frame.
#pragma once

#include <vector>

#include "chargen/statistics.h"
#include "chargen/title_menu.h"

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

// The creation loop's state, as it stands when the loop starts.
struct Creation_state {
  bool running = true;
  int menu_pos = 1;      // 1..4 while rolling, 1..3 once complete
  int number_pos = 1;    // highlighted set while binding, 1..remaining
  int category_pos = 1;  // category bound next, 1 MM .. 6 SP; 7 once all are bound
  int roll_request = 0;  // 1: the next draw rolls
  int phase = phase_roll;
  int rolled = 0;  // 1 once a roll was made since the start or the last Restart
  bool bind_request = false;
  int remaining = 6;  // sets not yet bound
  int key = no_key;
  Statistics scratch{0};  // receives the discarded rolls
};

// One pass of the creation loop: clear, draw, one key, window test, flush.
// False when the program is to end at once ("Quit", a closed window or a quit request); throws
// Quit_request as end_menu_pass does.
bool creation_pass(Creation_state& state);

// Runs the creation loop; true when play follows, false when the program is to end. Throws
// Quit_request as creation_pass does.
bool creation_loop();
