// Blood splatter of a kill: the soaked cell, three splashed neighbours and one to five drops
// that fly in random directions and stop on the first wall in their way.
#include "display/blood.h"

#include <iostream>

#include "play/main9.h"

namespace {

// The map index of (x, y), or BLOOD_OFF_MAP for a cell off the map.
int index_or_off_map(int x, int y) { return in_map(x, y) ? tile_index(x, y) : BLOOD_OFF_MAP; }

void add_blood(int x, int y, int amount) {
  if (Tile* t = tile_ptr(x, y)) t->blood_level += amount;
}

}  // namespace

void bloodsplat(Object_monster& monster) {
  const int x = monster.x;
  const int y = monster.y;
  TCODRandom* rng = TCODRandom::getInstance();

  if (Tile* centre = tile_ptr(x, y)) centre->blood_level = 6;

  int spared = rng->getInt(1, 4);
  if (spared != 1) add_blood(x, y - 1, 3);
  if (spared != 2) add_blood(x, y + 1, 3);
  if (spared != 3) add_blood(x + 1, y, 3);
  if (spared != 4) add_blood(x - 1, y, 3);

  // Direction 1..8 clockwise from north.
  static const int dir_dy[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
  static const int dir_dx[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
  const int pos = tile_index(x, y);

  int drops = rng->getInt(1, 5);
  std::cout << "splats number(1-5): " << drops << '\n';
  for (int i = 0; i < drops; ++i) {
    int dir = rng->getInt(1, 8);
    std::cout << "splat dir(1-8): " << dir << '\n';
    int landing;
    if (dir % 2 == 1) {
      int sdir = rng->getInt(1, 3);
      std::cout << "splat sdir(1-3): " << sdir << '\n';
      landing = fly_blood_fly_h(dir_dy[dir], dir_dx[dir], pos, sdir);
    } else {
      int xdir = rng->getInt(1, 3);
      int ydir = rng->getInt(1, 3);
      std::cout << "splat xdir(1-3): " << xdir << " splat ydir(1-3): " << ydir << '\n';
      landing = fly_blood_fly_d(dir_dy[dir], dir_dx[dir], pos, ydir, xdir);
    }
    if (landing != BLOOD_OFF_MAP) map_array[landing].blood_level += 2;
  }
}

int fly_blood_fly_h(int dy, int dx, int pos, int sdir) {
  const Map_cell start = tile_cell(pos);
  // Cell k of the flight, k steps from the start.
  auto cell_x = [&](int k) { return start.x + k * dx; };
  auto cell_y = [&](int k) { return start.y + k * dy; };
  int k;
  if (wall_at(cell_x(1), cell_y(1))) {
    k = 1;
  } else if (wall_at(cell_x(2), cell_y(2)) || sdir == 1) {
    k = 2;
  } else if (wall_at(cell_x(3), cell_y(3)) || sdir == 2) {
    k = 3;
  } else {
    k = 4;
  }
  return index_or_off_map(cell_x(k), cell_y(k));
}

int fly_blood_fly_d(int dy, int dx, int pos, int ydir, int xdir) {
  const Map_cell start = tile_cell(pos);
  // Cell (r, c): r rows and c columns from the start in the drop's direction.
  auto wall = [&](int r, int c) { return wall_at(start.x + c * dx, start.y + r * dy); };
  auto land = [&](int r, int c) { return index_or_off_map(start.x + c * dx, start.y + r * dy); };

  // The path tested on the way: the diagonal neighbour first (unless it is the target), then
  // one more cell when a component is 3.
  if (ydir != 1 || xdir != 1) {
    if (wall(1, 1)) return land(1, 1);
  }
  if (ydir == 3 && xdir == 3) {
    if (wall(2, 2)) return land(2, 2);
  } else if (ydir == 3) {
    if (wall(2, 1)) return land(2, 1);
  } else if (xdir == 3) {
    if (wall(1, 2)) return land(1, 2);
  }
  return land(ydir, xdir);
}
