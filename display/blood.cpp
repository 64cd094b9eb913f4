// Blood splatter.
#include "display/blood.h"

#include "play/main9.h"

void bloodsplat(Object_monster&) {}
int fly_blood_fly_h(int, int, int pos, int) { return pos; }
int fly_blood_fly_d(int, int, int pos, int, int) { return pos; }
