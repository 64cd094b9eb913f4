// The level grid: the off-map rule (tile_at, wall_at, tile_ptr), blocking and the field-of-view copy.
#include "world/tile_map.h"

#include <iostream>

#include "play/main9.h"

Tile::Tile() : blocked(false), block_sight(false), blood_level(0), explored(0) {}

// Any nonzero blocked_ also sets block_sight, so Tile(1, 0) is a wall that stops sight as well.
Tile::Tile(int blocked_, int block_sight_)
    : blocked(blocked_ != 0), block_sight(block_sight_ != 0 || blocked_ != 0), blood_level(0), explored(0) {}

bool in_map(int x, int y) { return x >= 0 && x < MAP_WIDTH && y >= 0 && y < MAP_HEIGHT; }

Tile tile_at(int x, int y) {
  // An off-map read gets a fresh wall rather than an out-of-range index; for example, tile_at(-1,
  // 5) is Tile(1, 1).
  if (!in_map(x, y)) return Tile(1, 1);
  return map_array[tile_index(x, y)];
}

bool wall_at(int x, int y) { return tile_at(x, y).blocked; }

Tile* tile_ptr(int x, int y) {
  if (!in_map(x, y)) return nullptr;
  return &map_array[tile_index(x, y)];
}

bool is_blocked(int x, int y) {
  if (!in_map(x, y)) return true;
  if (map_array[tile_index(x, y)].blocked) return true;
  // The map tile is checked first, so a monster is looked for only on an open cell; the scan stops
  // at the first blocking one there.
  for (const Object_monster& m : monvector) {
    if (m.blocks && m.x == x && m.y == y) {
      std::cout << "Monster in the way." << '\n';
      return true;
    }
  }
  return false;
}

void fill_fov_map(TCODMap* map) {
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const Tile& t = map_array[tile_index(x, y)];
      // libtcod takes transparency and walkability, so each flag is inverted.
      map->setProperties(x, y, !t.block_sight, !t.blocked);
    }
  }
}
