// The level generator.
#include "world/level_generator.h"

#include "play/main9.h"

Rect::Rect(int x, int y, int w, int h)
    : x1(x), x2(x + w), y1(y), y2(y + h), center_x((x + x + w) / 2), center_y((y + y + h) / 2) {}
bool Rect::intersect(Rect&) { return false; }
void create_room(Rect) {}
void create_h_tunnel(int, int, int) {}
void create_v_tunnel(int, int, int) {}
void place_objects(Rect) {}
void make_map(Object_player&) { map_array.assign(MAP_WIDTH * MAP_HEIGHT, Tile(1, 1)); }
void draw_loading_screen(int) {}
