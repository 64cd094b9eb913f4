// The key dispatchers and the commands they run.
#include "play/commands.h"

#include "play/main9.h"

int handle_keys(Object_player&) { return no_turn; }
int handle_combat(Object_player&) { return no_turn; }
void regenerate_and_revive() {}
void dig_prompt() {}
