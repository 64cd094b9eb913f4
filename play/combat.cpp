// Combat turns.
#include "play/combat.h"

#include "play/main9.h"

bool compare(Monster a, Monster b) {
  if (*a.initiative_ptr != *b.initiative_ptr) return *a.initiative_ptr > *b.initiative_ptr;
  return *a.spd_ptr > *b.spd_ptr;
}
Combat_outcome combat_loop() { return Combat_outcome::continue_pass; }
