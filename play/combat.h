// Combat turns: the initiative queue and the combat loop run inside a main-loop pass.
#pragma once

// One entry of the initiative queue; points into an actor's record.
struct Monster {
  int* initiative_ptr;
  int* spd_ptr;
};

// Higher initiative first; on equal initiative the higher speed first.
bool compare(Monster a, Monster b);

// How the combat loop hands control back to the main-loop pass.
enum class Combat_outcome {
  continue_pass,  // go on with the zero step and the key poll
  restart_pass,   // start the pass again from its top, without the window-closed test
  end_program,    // 'q': main returns 0
};

// Runs combat turns until one of the ways out is taken. Throws Quit_request on a close or a quit
// signal.
Combat_outcome combat_loop();
