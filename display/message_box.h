// The message box mesg: one line of text printed on it and the whole box put onto con where it
// does not cover the player. The hit flashes and the dig prompt show their boxes through it.
#pragma once

#include <libtcod.hpp>

#include "world/actors.h"

// Prints text (not a format) at (1, 1) of mesg, left-aligned, in fg on black, then blits the whole
// of mesg onto con at (1, 66), or at (73, 1) when the player stands on row 63 or below.
void show_mesg_box(const Object_player& player, const char* text, const TCODColor& fg);

// The hit flashes' box: "Hit!" in yellow, shown as show_mesg_box shows it.
void show_hit_box(const Object_player& player);
