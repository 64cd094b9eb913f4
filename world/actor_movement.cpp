// Actor movement: the player's step with footprints, the monsters' step with sidesteps.
#include "play/main9.h"

void Object_player::move(int, int) {}
void Object_monster::move(int, int, bool) {}
void Object_monster::move_towards(int, int) {}
float Object_monster::distance_to(int, int) { return 0.0f; }
