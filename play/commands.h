// The player's commands: the normal-mode and combat-mode key dispatchers, the
// regenerate-and-revive command and the dig prompt.
#pragma once

#include "world/actors.h"

// What a key dispatcher reports.
constexpr int took_turn = 0;   // a turn was spent
constexpr int end_combat = 1;  // combat mode: drop the rest of this combat turn
constexpr int quit = 1;        // normal mode: end the program
constexpr int no_turn = 2;     // no turn spent
constexpr int quit2 = 99;      // combat mode: end the program

// Normal mode: one non-blocking poll; returns took_turn, quit or no_turn. Throws Quit_request on a
// close or a quit signal.
int handle_keys(Object_player& player);

// Combat mode: one non-blocking poll; returns took_turn, end_combat, no_turn or quit2. Throws
// Quit_request on a close or a quit signal.
int handle_combat(Object_player& player);

// 'r': a new level, the player revived at full points. Throws Quit_request on a close or a quit signal.
void regenerate_and_revive();

// 'p': waits for an arrow and opens the tile beside the player that way. Throws Quit_request on a
// close or a quit signal.
void dig_prompt();
