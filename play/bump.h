// The bump rule of an arrow-key step and the player's death.
#pragma once

// Attacks a living monster on the target cell (with more than 3 points), else records the step.
// Throws Quit_request on a close or a quit signal.
void player_move_attack(int dx, int dy);

// Turns the player into a corpse: game_state dead, glyph 'X', four splatters, the banner.
void player_death();
