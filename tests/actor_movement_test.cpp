// The player's step with footprints and the edge guard, the monsters' step with its sidestep,
// the unit step towards a target and the distance measure.
#include <cmath>

#include "play/main9.h"
#include "tests/support/test_support.h"

class Actor_movement : public Game_fixture {
 protected:
  Tile& tile(int x, int y) { return map_array[tile_index(x, y)]; }
};

// Guards against the pick-up running only after a successful step, or wearing a tile below 1.
TEST_F(Actor_movement, PlayerPickUpOnZeroAndBlockedSteps) {
  carve(10, 10, 20, 10);
  player.x = 10;
  player.y = 10;
  tile(10, 10).blood_level = 6;
  player.blood_carried = 0;
  player.move(0, 0);
  EXPECT_EQ(player.blood_carried, 6);
  EXPECT_EQ(tile(10, 10).blood_level, 5);
  player.move(0, 0);  // carries 6, not below the tile's 5: the tile is set to 6, then worn to 5
  EXPECT_EQ(player.blood_carried, 6);
  EXPECT_EQ(tile(10, 10).blood_level, 5);

  player.blood_carried = 0;
  tile(10, 10).blood_level = 3;
  player.move(0, -1);  // into the wall above
  EXPECT_EQ(player.x, 10);
  EXPECT_EQ(player.y, 10);
  EXPECT_EQ(player.blood_carried, 3);
  EXPECT_EQ(tile(10, 10).blood_level, 2);
  EXPECT_EQ(tile(10, 9).blood_level, 0);

  // The zero step also leaves a footprint on the tile it stands on: 3 over 1, then worn to 2.
  tile(10, 10).blood_level = 1;
  player.move(0, 0);
  EXPECT_EQ(player.blood_carried, 3);
  EXPECT_EQ(tile(10, 10).blood_level, 2);

  player.blood_carried = 0;
  tile(10, 10).blood_level = 1;
  player.move(0, 0);
  EXPECT_EQ(player.blood_carried, 1);
  EXPECT_EQ(tile(10, 10).blood_level, 1);
}

// Guards against a footprint written when the feet are clean or the tile is bloodier.
TEST_F(Actor_movement, PlayerStepOntoTile) {
  struct Case {
    int carried, tile_before, tile_after, carried_after;
  } cases[] = {{5, 0, 4, 5}, {1, 0, 1, 1}, {0, 0, 0, 0}, {3, 5, 4, 5}, {4, 4, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "carried " << c.carried << " onto " << c.tile_before);
    reset_globals();
    carve(10, 10, 11, 10);
    player.x = 10;
    player.y = 10;
    tile(11, 10).blood_level = c.tile_before;
    player.blood_carried = c.carried;
    player.move(1, 0);
    EXPECT_EQ(player.x, 11);
    EXPECT_EQ(tile(11, 10).blood_level, c.tile_after);
    EXPECT_EQ(player.blood_carried, c.carried_after);
  }
}

// Guards against footprints that fade too fast or too slowly, or never end.
TEST_F(Actor_movement, FootprintsFadeFromATileOfSix) {
  carve(10, 10, 20, 10);
  player.x = 10;
  player.y = 10;
  tile(10, 10).blood_level = 6;
  player.move(0, 0);
  for (int i = 0; i < 8; ++i) {
    --player.blood_carried;  // the arrow-key dispatcher's decrement before each step
    player.move(1, 0);
  }
  std::vector<int> levels;
  for (int x = 10; x <= 18; ++x) levels.push_back(tile(x, 10).blood_level);
  EXPECT_EQ(levels, (std::vector<int>{5, 4, 3, 2, 1, 1, 0, 0, 0}));
}

// Guards against the edge guard correcting positions on the map, or missing one off it.
TEST_F(Actor_movement, PlayerEdgeGuard) {
  carve(0, 5, 3, 5);
  carve(109, 69, 109, 69);
  struct Case {
    int x, y, want_x, want_y, lines;
  } cases[] = {{0, 5, 0, 5, 0}, {-1, 5, 0, 5, 1}, {110, 69, 109, 69, 1}, {110, 70, 109, 69, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    player.x = c.x;
    player.y = c.y;
    Stdout_capture out;
    player.move(0, 0);
    EXPECT_EQ(player.x, c.want_x);
    EXPECT_EQ(player.y, c.want_y);
    EXPECT_EQ(out.lines(), std::vector<std::string>(c.lines, "No, I'm not stepping into the void."));
  }
  // A step probe past the dug edge is blocked and prints nothing.
  player.x = 0;
  player.y = 5;
  Stdout_capture out;
  player.move(-1, 0);
  EXPECT_EQ(player.x, 0);
  EXPECT_EQ(out.text(), "");
}

// Guards against a wrong sidestep direction, a sidestep on a diagonal, or stuck not set.
TEST_F(Actor_movement, MonsterSidestep) {
  struct Case {
    const char* name;
    int tx, ty;  // target, from (10, 10)
    std::vector<std::pair<int, int>> walls;
    std::vector<std::pair<int, int>> monsters;  // blocking monsters
    int want_x, want_y;
    bool want_stuck;
  } cases[] = {
      {"open step down clears stuck", 10, 15, {}, {}, 10, 11, false},
      {"vertical, target not to the right", 10, 15, {{10, 11}}, {}, 9, 10, true},
      {"vertical, sidestep cell blocked", 10, 15, {{10, 11}, {9, 10}}, {}, 10, 10, true},
      {"vertical, target to the right", 11, 15, {{10, 11}}, {}, 11, 10, true},
      {"vertical up, target to the left", 9, 5, {{10, 9}}, {}, 9, 10, true},
      {"horizontal, target below", 13, 11, {{11, 10}}, {}, 10, 11, true},
      {"horizontal, target level", 15, 10, {{11, 10}}, {}, 10, 9, true},
      {"horizontal, blocked by a monster", 15, 10, {{11, 10}}, {{10, 9}}, 10, 10, true},
      {"diagonal blocked", 11, 11, {{11, 11}}, {}, 10, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    carve(5, 5, 15, 15);
    int i = add_monster(10, 10);
    for (auto [wx, wy] : c.walls) map_array[tile_index(wx, wy)] = Tile(1, 1);
    for (auto [mx, my] : c.monsters) add_monster(mx, my);
    monvector[i].stuck = true;
    Stdout_capture out;
    monvector[i].move_towards(c.tx, c.ty);
    EXPECT_EQ(monvector[i].x, c.want_x);
    EXPECT_EQ(monvector[i].y, c.want_y);
    EXPECT_EQ(monvector[i].stuck, c.want_stuck);
  }
}

// Guards against a move on the target cell, which would also clear or set stuck.
TEST_F(Actor_movement, MonsterOnItsTargetStays) {
  carve(5, 5, 15, 15);
  int i = add_monster(10, 10);
  for (bool stuck : {false, true}) {
    monvector[i].stuck = stuck;
    monvector[i].move_towards(10, 10);
    EXPECT_EQ(monvector[i].x, 10);
    EXPECT_EQ(monvector[i].y, 10);
    EXPECT_EQ(monvector[i].stuck, stuck);
  }
}

// Guards against rounding faults of the unit step (float division, halves, signs) anywhere a
// monster and its target can lie: targets reach one past the last column and row.
TEST_F(Actor_movement, StepTowardsEqualsIntegerRuleOverTheMap) {
  carve(1, 1, 108, 68);
  int i = add_monster(0, 0);
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  int mismatches = 0;
  for (int dx = -110; dx <= 110; ++dx) {
    for (int dy = -70; dy <= 70; ++dy) {
      if (dx == 0 && dy == 0) continue;
      int want_x = 3 * dx * dx > dy * dy ? sign(dx) : 0;
      int want_y = 3 * dy * dy > dx * dx ? sign(dy) : 0;
      Object_monster& m = monvector[i];
      m.x = 50;
      m.y = 35;
      m.move_towards(50 + dx, 35 + dy);
      if (m.x - 50 != want_x || m.y - 35 != want_y) {
        if (++mismatches <= 5)
          ADD_FAILURE() << "dx " << dx << " dy " << dy << ": step (" << m.x - 50 << ", " << m.y - 35
                        << "), want (" << want_x << ", " << want_y << ")";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  struct Case {
    int tx, ty, sx, sy;
  } cases[] = {{11, 12, 0, 1}, {12, 11, 1, 0}, {11, 11, 1, 1}, {10, 5, 0, -1}, {0, 10, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "towards (" << c.tx << ", " << c.ty << ")");
    monvector[i].x = 10;
    monvector[i].y = 10;
    monvector[i].move_towards(c.tx, c.ty);
    EXPECT_EQ(monvector[i].x, 10 + c.sx);
    EXPECT_EQ(monvector[i].y, 10 + c.sy);
  }
}

TEST_F(Actor_movement, DistanceTo) {
  int i = add_monster(10, 10);
  EXPECT_FLOAT_EQ(monvector[i].distance_to(11, 10), 1.0f);
  EXPECT_FLOAT_EQ(monvector[i].distance_to(9, 11), 1.4142135f);
  EXPECT_FLOAT_EQ(monvector[i].distance_to(13, 14), 5.0f);
  EXPECT_FLOAT_EQ(monvector[i].distance_to(10, 10), 0.0f);
}
