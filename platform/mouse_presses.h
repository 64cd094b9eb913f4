// The left-button presses of the mouse, noted one by one as they enter SDL's queue: a press and
// its release that both arrive between two frames leave libtcod's mouse state with the button up,
// and no frame would see the press.
#pragma once

#include <vector>

// Where a press was made: the root console cell under the pointer.
struct Mouse_press {
  int cx;
  int cy;
};

// Notes the presses from now on, and forgets those noted so far: play calls it as it begins, so
// that the clicks made on the menus do not act in its first frame.
void note_left_presses();

// The left-button presses libtcod has taken off SDL's queue since the last call, oldest first:
// libtcod's mouse state is newer than each of them. The presses still queued come in a later call,
// once a poll has taken them.
std::vector<Mouse_press> take_left_presses();
