// The tile records, the place of a cell in the grid, the off-map rule (tile_at, wall_at, tile_ptr),
// the movement test and the field-of-view copy.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "play/main9.h"
#include "tests/support/test_support.h"
#include "world/level_generator.h"

class Tile_map : public Game_fixture {};

TEST_F(Tile_map, TileConstructors) {
  Tile floor(0, 0);
  EXPECT_FALSE(floor.blocked);
  EXPECT_FALSE(floor.block_sight);
  EXPECT_EQ(floor.blood_level, 0);
  EXPECT_EQ(floor.explored, 0);
  Tile glass(1, 0);  // a blocked tile always blocks sight
  EXPECT_TRUE(glass.blocked);
  EXPECT_TRUE(glass.block_sight);
  Tile filler;
  EXPECT_FALSE(filler.blocked);
  EXPECT_FALSE(filler.block_sight);
}

// Guards against an index into map_array that gives two cells one tile, or lays a row out of order:
// the renderer walks each row through a pointer to the row's first tile, and blood turns indices back
// into cells.
TEST_F(Tile_map, EveryCellHasATileOfItsOwnRowByRow) {
  std::vector<int> cells_at(MAP_WIDTH * MAP_HEIGHT, 0);
  int wrong = 0;
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const int i = tile_index(x, y);
      ASSERT_TRUE(i >= 0 && i < MAP_WIDTH * MAP_HEIGHT) << "(" << x << ", " << y << ") at " << i;
      ++cells_at[i];
      const Map_cell back = tile_cell(i);
      const bool right =
          i == tile_index(0, y) + x && back.x == x && back.y == y && tile_ptr(x, y) == &map_array[i];
      if (!right && wrong++ == 0) ADD_FAILURE() << "first wrong cell: (" << x << ", " << y << ") at " << i;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(std::count(cells_at.begin(), cells_at.end(), 1), MAP_WIDTH * MAP_HEIGHT);
}

// Guards against forming an index for cells off the map, which would wrap to the next row.
TEST_F(Tile_map, OffMapReadsAsWallAndDropsWrites) {
  carve(0, 5, 5, 5);  // an open edge column, as a dig leaves it
  struct Case {
    int x, y;
  } cases[] = {{-1, 5}, {110, 5}, {5, -1}, {5, 70}, {-1, -1}, {110, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_FALSE(in_map(c.x, c.y));
    Tile t = tile_at(c.x, c.y);
    EXPECT_TRUE(t.blocked);
    EXPECT_TRUE(t.block_sight);
    EXPECT_EQ(t.blood_level, 0);
    EXPECT_EQ(t.explored, 0);
    EXPECT_TRUE(wall_at(c.x, c.y));
    EXPECT_EQ(tile_ptr(c.x, c.y), nullptr);
  }
  EXPECT_TRUE(in_map(0, 0));
  EXPECT_TRUE(in_map(109, 69));
  EXPECT_FALSE(tile_at(0, 5).blocked);
  EXPECT_FALSE(wall_at(0, 5));
  EXPECT_TRUE(wall_at(0, 4));
}

TEST_F(Tile_map, IsBlockedEdgesWallsAndMonsters) {
  carve(1, 1, 10, 10);
  carve(0, 5, 0, 5);
  player.x = 3;
  player.y = 3;
  int dead_one = add_monster(5, 5);
  monvector[dead_one].alive = false;
  monvector[dead_one].blocks = false;
  add_monster(7, 7, true);

  Stdout_capture out;
  EXPECT_FALSE(is_blocked(3, 3)) << "the player never blocks";
  EXPECT_FALSE(is_blocked(5, 5)) << "remains never block";
  EXPECT_TRUE(is_blocked(0, 0)) << "wall";
  EXPECT_FALSE(is_blocked(0, 5)) << "dug edge cell";
  EXPECT_TRUE(is_blocked(-1, 5));
  EXPECT_TRUE(is_blocked(110, 5));
  EXPECT_TRUE(is_blocked(5, -1));
  EXPECT_TRUE(is_blocked(5, 70));
  EXPECT_TRUE(out.lines().empty()) << "nothing is printed but for a monster";

  EXPECT_TRUE(is_blocked(7, 7));
  EXPECT_TRUE(is_blocked(7, 7));
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"Monster in the way.", "Monster in the way."}));
}

// Two living monsters on one cell still make only one trace line per call.
TEST_F(Tile_map, IsBlockedPrintsOnceForStackedMonsters) {
  carve(1, 1, 10, 10);
  add_monster(4, 4);
  add_monster(4, 4);
  Stdout_capture out;
  EXPECT_TRUE(is_blocked(4, 4));
  EXPECT_EQ(out.lines().size(), 1u);
}

TEST_F(Tile_map, FillFovMapFollowsTheTiles) {
  carve(10, 10, 20, 15);
  map_array[tile_index(12, 12)].block_sight = true;  // sight blocked, walkable
  TCODMap map(MAP_WIDTH, MAP_HEIGHT);
  fill_fov_map(&map);
  for (int y = 0; y < MAP_HEIGHT; ++y) {
    for (int x = 0; x < MAP_WIDTH; ++x) {
      const Tile& t = map_array[tile_index(x, y)];
      ASSERT_EQ(map.isWalkable(x, y), !t.blocked) << x << "," << y;
      ASSERT_EQ(map.isTransparent(x, y), !t.block_sight) << x << "," << y;
    }
  }
  EXPECT_TRUE(map.isWalkable(12, 12));
  EXPECT_FALSE(map.isTransparent(12, 12));
}

// Guards the renderer's and the alarm's skipping of cells and monsters outside the box: a view that
// lit a cell past it, or a box one cell short of the view, would leave cells in view undrawn and
// calm monsters in view unwarned.
TEST_F(Tile_map, ViewsStayInsideTheirBoxAndReachItsEdge) {
  TCODMap map(MAP_WIDTH, MAP_HEIGHT);
  for (uint32_t seed : {7u, 1234u, 99u}) {
    seed_generator(seed);
    {
      Stdout_capture out;
      make_map(player);
    }
    carve(40, 20, 70, 50);  // an open hall, where views reach their full radius
    fill_fov_map(&map);
    for (int radius : {TORCH_RADIUS, MON_RADIUS}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", radius " << radius);
      int reach = 0;
      for (int cy = 0; cy < MAP_HEIGHT; ++cy) {
        for (int cx = cy % 5; cx < MAP_WIDTH; cx += 5) {  // every fifth cell of each row
          if (map_array[tile_index(cx, cy)].blocked) continue;
          map.computeFov(cx, cy, radius, FOV_LIGHT_WALLS, static_cast<TCOD_fov_algorithm_t>(FOV_ALGO));
          for (int y = 0; y < MAP_HEIGHT; ++y) {
            for (int x = 0; x < MAP_WIDTH; ++x) {
              if (!map.isInFov(x, y)) continue;
              ASSERT_TRUE(in_view_box(x, y, cx, cy, radius))
                  << "(" << x << ", " << y << ") from (" << cx << ", " << cy << ")";
              reach = std::max({reach, std::abs(x - cx), std::abs(y - cy)});
            }
          }
        }
      }
      EXPECT_EQ(reach, radius);
    }
  }
}