// Actor movement: the player's step with footprints and the edge guard, the monsters' step
// with its sidestep, the unit step towards a target and the distance measure.
#include <cmath>
#include <iostream>

#include "play/main9.h"

namespace {

// Corrects one coordinate that lies past a map edge, with the guard's trace line.
void clamp_to_edge(int& value, bool past_edge, int edge) {
  if (!past_edge) return;
  value = edge;
  std::cout << "No, I'm not stepping into the void." << '\n';
}

}  // namespace

void Object_player::move(int dx, int dy) {
  if (!is_blocked(x + dx, y + dy)) {
    x += dx;
    y += dy;
    Tile& tile = map_array[tile_index(x, y)];  // an unblocked cell is on the map
    if (blood_carried > 0 && blood_carried >= tile.blood_level) tile.blood_level = blood_carried;
  }

  clamp_to_edge(x, x > MAP_WIDTH - 1, MAP_WIDTH - 1);
  clamp_to_edge(y, y > MAP_HEIGHT - 1, MAP_HEIGHT - 1);
  clamp_to_edge(x, x < 0, 0);
  clamp_to_edge(y, y < 0, 0);

  // Pick-up: the feet take the tile's blood and wear the tile down, never below 1.
  Tile& under = map_array[tile_index(x, y)];
  blood_carried = under.blood_level;
  if (under.blood_level > 1) --under.blood_level;
}

void Object_monster::move(int dx, int dy, bool side) {
  if (!is_blocked(x + dx, y + dy)) {
    x += dx;
    y += dy;
    stuck = false;
    return;
  }
  // A blocked orthogonal step tries one cell at right angles on the monster's own row or column.
  int sx = 0;
  int sy = 0;
  if (dx == 0 && dy != 0) sx = side ? 1 : -1;
  if (dy == 0 && dx != 0) sy = side ? 1 : -1;
  if ((sx != 0 || sy != 0) && !is_blocked(x + sx, y + sy)) {
    x += sx;
    y += sy;
  }
  stuck = true;
}

void Object_monster::move_towards(int target_x, int target_y) {
  int dx = target_x - x;
  int dy = target_y - y;
  float dist = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  if (dist == 0.0f) return;
  // std::round takes halves away from zero.
  int step_x = static_cast<int>(std::round(dx / dist));
  int step_y = static_cast<int>(std::round(dy / dist));
  bool side = (step_x == 0 && x < target_x) || (step_y == 0 && y < target_y);
  move(step_x, step_y, side);
}

float Object_monster::distance_to(int tx, int ty) {
  int dx = tx - x;
  int dy = ty - y;
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}
