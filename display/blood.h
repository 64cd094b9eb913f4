// Blood splatter of a kill: the soaked cell, the splashed neighbours and the flying drops.
#pragma once

#include "world/actors.h"

// Value returned by the flight functions when the drop lands off the map.
constexpr int BLOOD_OFF_MAP = -1;

// Stains the tiles around the monster's cell, writing the trace lines of the rolls.
void bloodsplat(Object_monster& monster);

// Landing cell (map index) of a straight drop of sdir + 1 cells, or BLOOD_OFF_MAP.
int fly_blood_fly_h(int dy, int dx, int pos, int sdir);

// Landing cell (map index) of a diagonal drop towards (ydir, xdir), or BLOOD_OFF_MAP.
int fly_blood_fly_d(int dy, int dx, int pos, int ydir, int xdir);
