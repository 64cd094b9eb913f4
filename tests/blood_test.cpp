// Blood splatter: the soaked cell, the splashed neighbours, the drops' flights against walls and
// off the map, and the trace lines in the order of the rolls.
#include "display/blood.h"

#include "play/main9.h"
#include "tests/support/test_support.h"

class Blood : public Game_fixture {
 protected:
  Tile& tile(int x, int y) { return map_array[tile_index(x, y)]; }
  Object_monster victim(int x, int y) {
    return Object_monster(x, y, 'o', orc, TCODColor::black, 4, Fighter(10, 0, 3, 2));
  }
};

// Guards against drops that fly through walls, stop short, or test their last cell.
TEST_F(Blood, StraightFlights) {
  carve(40, 30, 60, 30);
  carve(50, 20, 50, 40);
  struct Case {
    const char* name;
    int dy, dx, sdir;
    std::vector<int> walls;  // steps from (50, 30) that are walls
    int land;                // steps from (50, 30)
  } cases[] = {
      {"east 3, wall at 2", 0, 1, 3, {2}, 2},     {"east 3, open", 0, 1, 3, {}, 4},
      {"east 3, wall at 4", 0, 1, 3, {4}, 4},     {"east 3, wall at 3", 0, 1, 3, {3}, 3},
      {"east 1, wall at 2", 0, 1, 1, {2}, 2},     {"east 1, open", 0, 1, 1, {}, 2},
      {"east 1, wall at 1", 0, 1, 1, {1}, 1},     {"east 2, open", 0, 1, 2, {}, 3},
      {"west 3, wall at 1", 0, -1, 3, {1, 2}, 1}, {"north 2, wall at 3", -1, 0, 2, {3}, 3},
      {"south 3, wall at 2", 1, 0, 3, {2, 3}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Tile> saved = map_array;
    for (int k : c.walls) tile(50 + k * c.dx, 30 + k * c.dy) = Tile(1, 1);
    EXPECT_EQ(fly_blood_fly_h(c.dy, c.dx, tile_index(50, 30), c.sdir),
              tile_index(50 + c.land * c.dx, 30 + c.land * c.dy));
    map_array = saved;
  }
}

// Guards against a wrong path of tested cells for each target of a diagonal drop.
TEST_F(Blood, DiagonalFlights) {
  carve(40, 20, 60, 40);
  struct Case {
    int ydir, xdir;
    std::vector<std::pair<int, int>> walls;  // (rows, columns) from the start
    int land_r, land_c;
  } cases[] = {
      {1, 1, {{1, 1}}, 1, 1},
      {1, 2, {{1, 1}}, 1, 1},
      {1, 2, {{1, 2}}, 1, 2},
      {2, 2, {{1, 1}}, 1, 1},
      {2, 2, {}, 2, 2},
      {3, 1, {{2, 1}}, 2, 1},
      {3, 2, {{2, 1}, {1, 2}}, 2, 1},
      {3, 2, {{1, 2}}, 3, 2},
      {1, 3, {{1, 2}}, 1, 2},
      {2, 3, {{1, 2}}, 1, 2},
      {2, 3, {{2, 1}}, 2, 3},
      {3, 3, {{2, 2}}, 2, 2},
      {3, 3, {{2, 1}, {1, 2}}, 3, 3},
      {2, 1, {{1, 0}, {0, 1}}, 2, 1},
  };
  for (auto [dy, dx] : {std::pair{1, 1}, {-1, -1}, {-1, 1}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "dir (" << dy << ", " << dx << ") ydir " << c.ydir << " xdir "
                                      << c.xdir << ", " << c.walls.size() << " walls");
      std::vector<Tile> saved = map_array;
      for (auto [r, col] : c.walls) tile(50 + col * dx, 30 + r * dy) = Tile(1, 1);
      EXPECT_EQ(fly_blood_fly_d(dy, dx, tile_index(50, 30), c.ydir, c.xdir),
                tile_index(50 + c.land_c * dx, 30 + c.land_r * dy));
      map_array = saved;
    }
  }
}

// Guards against indexes formed off the map: a drop past column 0 would land at the far end of
// the row above, one past row 0 outside the grid.
TEST_F(Blood, FlightsOffTheMap) {
  carve(0, 0, 109, 69);
  EXPECT_EQ(fly_blood_fly_h(0, -1, tile_index(0, 5), 3), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_h(0, -1, tile_index(1, 5), 3), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_h(0, -1, tile_index(1, 5), 1), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_h(0, 1, tile_index(108, 5), 2), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_h(1, 0, tile_index(5, 69), 1), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_h(-1, 0, tile_index(5, 2), 3), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_h(-1, 0, tile_index(5, 2), 1), tile_index(5, 0));
  EXPECT_EQ(fly_blood_fly_d(-1, -1, tile_index(1, 1), 3, 3), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_d(-1, -1, tile_index(1, 1), 1, 1), tile_index(0, 0));
  EXPECT_EQ(fly_blood_fly_d(1, 1, tile_index(108, 30), 1, 3), BLOOD_OFF_MAP);
  EXPECT_EQ(fly_blood_fly_d(1, -1, tile_index(3, 68), 3, 1), BLOOD_OFF_MAP);
}

// Guards against draws out of order, trace lines that do not match the rolls, wrong amounts,
// and a centre that is added to instead of set.
TEST_F(Blood, SplatterFollowsTheRolls) {
  carve(30, 20, 70, 40);  // open all round: every drop lands where it heads
  static const int dir_dy[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
  static const int dir_dx[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
  for (uint32_t seed : {1u, 2u, 3u, 1234u, 99999u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (Tile& t : map_array) t.blood_level = 0;
    tile(50, 30).blood_level = 9;
    seed_generator(seed);
    TCODRandom ref(seed);

    std::vector<int> want(map_array.size(), 0);
    want[tile_index(50, 30)] = 6;
    int spared = ref.getInt(1, 4);
    const int nx[5] = {0, 50, 50, 51, 49}, ny[5] = {0, 29, 31, 30, 30};
    for (int n = 1; n <= 4; ++n)
      if (n != spared) want[tile_index(nx[n], ny[n])] += 3;
    int drops = ref.getInt(1, 5);
    std::vector<std::string> lines{"splats number(1-5): " + std::to_string(drops)};
    for (int i = 0; i < drops; ++i) {
      int dir = ref.getInt(1, 8);
      lines.push_back("splat dir(1-8): " + std::to_string(dir));
      int rows, cols;
      if (dir % 2 == 1) {
        int sdir = ref.getInt(1, 3);
        lines.push_back("splat sdir(1-3): " + std::to_string(sdir));
        rows = cols = sdir + 1;
      } else {
        int xdir = ref.getInt(1, 3);
        int ydir = ref.getInt(1, 3);
        lines.push_back("splat xdir(1-3): " + std::to_string(xdir) +
                        " splat ydir(1-3): " + std::to_string(ydir));
        rows = ydir;
        cols = xdir;
      }
      want[tile_index(50 + cols * dir_dx[dir], 30 + rows * dir_dy[dir])] += 2;
    }

    Object_monster m = victim(50, 30);
    Stdout_capture out;
    bloodsplat(m);
    EXPECT_EQ(out.lines(), lines);
    std::vector<int> got;
    for (const Tile& t : map_array) got.push_back(t.blood_level);
    EXPECT_EQ(got, want);
    EXPECT_EQ(TCODRandom::getInstance()->getInt(0, 1000000), ref.getInt(0, 1000000)) << "no extra draws";
  }
}

// Guards against blood written off the map or wrapped to the far edge when the edge is dug open.
TEST_F(Blood, SplatterAtDugCornersLosesBlood) {
  carve(0, 0, 109, 69);
  for (auto [x, y] : {std::pair{0, 0}, {109, 69}, {0, 69}, {109, 0}}) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << "victim (" << x << ", " << y << "), seed " << seed);
      for (Tile& t : map_array) t.blood_level = 0;
      seed_generator(seed);
      Object_monster m = victim(x, y);
      Stdout_capture out;
      bloodsplat(m);
      int total = 0;
      for (int ty = 0; ty < MAP_HEIGHT; ++ty) {
        for (int tx = 0; tx < MAP_WIDTH; ++tx) {
          int level = tile(tx, ty).blood_level;
          total += level;
          if (level != 0) {
            EXPECT_LE(std::abs(tx - x), 4) << "blood at (" << tx << ", " << ty << ")";
            EXPECT_LE(std::abs(ty - y), 4) << "blood at (" << tx << ", " << ty << ")";
          }
        }
      }
      EXPECT_EQ(tile(x, y).blood_level, 6);
      EXPECT_LE(total, 6 + 2 * 3 + 5 * 2);
    }
  }
}
