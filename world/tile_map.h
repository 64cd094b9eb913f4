// The level grid: the tile record, the place of a cell in the grid, the off-map rule, the movement
// test, the copy of the grid into a field-of-view map and the box that holds a view.
#pragma once

#include <cstdlib>
#include <libtcod.hpp>

constexpr int MAP_WIDTH = 110;
constexpr int MAP_HEIGHT = 70;

// One map cell.
struct Tile {
  bool blocked;      // wall: nothing may enter
  bool block_sight;  // stops sight; always set on a blocked tile
  int blood_level;   // blood on the cell, 0 = clean
  int explored;      // 1 once seen during a field-of-view recompute

  Tile();  // clean, unexplored floor: only the filler when the grid is sized
  Tile(int blocked, int block_sight);
};

// Where cell (x, y) lies in map_array: row by row, each row's cells one after the other. Every
// index into map_array comes from here; a loop that walks a row through a pointer takes it at
// tile_index(0, y). (x, y) must lie on the map.
constexpr int tile_index(int x, int y) { return y * MAP_WIDTH + x; }

// A cell of the map; tile_cell gives the cell that tile_index puts at an index.
struct Map_cell {
  int x, y;
};
constexpr Map_cell tile_cell(int index) { return {index % MAP_WIDTH, index / MAP_WIDTH}; }

// True when (x, y) lies on the 110 x 70 map.
bool in_map(int x, int y);

// Reads a tile under the off-map rule: a cell off the map reads as a wall.
Tile tile_at(int x, int y);

// Whether (x, y) holds a wall, under the off-map rule: a cell off the map is one.
bool wall_at(int x, int y);

// The tile to write, or nullptr off the map (the write is then dropped).
Tile* tile_ptr(int x, int y);

// Movement test: off the map, a wall, or a blocking monster on the cell.
// Prints "Monster in the way." for the first blocking monster found.
bool is_blocked(int x, int y);

// Copies the whole grid into one field-of-view map.
void fill_fov_map(TCODMap* map);

// True when (x, y) lies within r cells of (cx, cy) in x and in y: the box that holds every cell a
// field of view of radius r computed from (cx, cy) can light.
inline bool in_view_box(int x, int y, int cx, int cy, int r) {
  return std::abs(x - cx) <= r && std::abs(y - cy) <= r;
}
