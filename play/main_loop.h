// The main loop and normal mode: one pass per frame, the status lines, the monster phase
// and the regeneration of movement points.
#pragma once

// Runs passes while the window is open; returns when the program is to end. Throws Quit_request on a
// close or a quit signal during a pass.
void run_main_loop();

// One pass of the main loop: frame, combat turns, the key poll, the monster phase, the
// player's step and the regeneration. A pass that combat turns restart runs again from its
// top inside this call. Returns false when the program is to end ('q'); throws Quit_request on a close
// or a quit signal.
bool main_loop_pass();

// The same pass with the frame's flush (and so the trace's write-out) left out: the benchmarks
// measure the pass's own work with it, and the soak runs its thousands of passes faster. Throws
// Quit_request as main_loop_pass does.
bool main_loop_pass_without_flush();

// The status lines of normal mode on the root console.
void draw_status_lines();

// The monsters' turns after a key that spent a turn: seeing, wander points, alarm, calm-down. Throws
// Quit_request on a close or a quit signal (a monster's blow flashes).
void monster_phase();

// One movement point back for every living monster and the player, up to their caps.
void regenerate_move_points();
