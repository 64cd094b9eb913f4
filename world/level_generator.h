// The level generator: rooms, L-shaped corridors, monster spawns and the loading screen.
#pragma once

#include "world/actors.h"

// A room rectangle, walls included.
struct Rect {
  int x1;
  int x2;
  int y1;
  int y2;
  int center_x;
  int center_y;

  Rect(int x, int y, int w, int h);
  // True when the rectangles overlap or touch, walls included; writes one trace line.
  bool intersect(Rect& other);
};

void create_room(Rect room);
void create_h_tunnel(int x1, int x2, int y);
void create_v_tunnel(int y1, int y2, int x);

// A living orc, or a troll when troll_kind is set, at (x, y) as the spawn templates make it.
Object_monster spawn_monster(int x, int y, bool troll_kind);

// Spawns up to MAX_ROOM_MONSTERS orcs and trolls on floor cells of the room.
void place_objects(Rect room);

// Builds a new level in place and puts the player at the centre of the first room.
// Does not empty monvector nor refill the field-of-view maps: callers do. Throws Quit_request on a close
// or a quit signal while it shows the loading screen (from the second level on).
void make_map(Object_player& player);

// Draws spinner frame k (0..7) of the loading screen on load, blits it to the root and flushes.
// Throws Quit_request on a close or a quit signal.
void draw_loading_screen(int k);
