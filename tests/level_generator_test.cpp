// The level generator: room geometry, corridors, spawns, the order of random draws,
// the trace lines and the loading screen.
#include "world/level_generator.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "display/glyphs.h"
#include "platform/platform.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

class Level_generator : public Game_fixture {
 protected:
  void TearDown() override {
    MAX_ROOMS = 30;
    MAX_TOTAL_MONSTERS = 80;
    Game_fixture::TearDown();
  }
};

TEST_F(Level_generator, RectGeometry) {
  Rect r(10, 5, 7, 9);
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.x2, 17);
  EXPECT_EQ(r.y1, 5);
  EXPECT_EQ(r.y2, 14);
  EXPECT_EQ(r.center_x, 13);
  EXPECT_EQ(r.center_y, 9);
  create_room(r);
  for (int y = 4; y <= 15; ++y) {
    for (int x = 9; x <= 18; ++x) {
      bool floor = x >= 11 && x <= 16 && y >= 6 && y <= 13;
      EXPECT_EQ(map_array[tile_index(x, y)].blocked, !floor) << x << "," << y;
    }
  }
}

TEST_F(Level_generator, IntersectCountsSharedWallsAndCorners) {
  struct Case {
    const char* name;
    Rect other;
    bool expected;
  } cases[] = {
      {"overlap", Rect(12, 7, 6, 6), true},
      {"shared right wall", Rect(17, 5, 6, 6), true},
      {"shared corner only", Rect(17, 14, 6, 6), true},
      {"one column apart", Rect(18, 5, 6, 6), false},
      {"one row apart diagonally", Rect(18, 15, 6, 6), false},
      {"above, touching", Rect(10, -1, 6, 6), true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect r(10, 5, 7, 9);
    Stdout_capture out;
    EXPECT_EQ(r.intersect(c.other), c.expected);
    EXPECT_EQ(out.lines().size(), 1u);
  }
}

TEST_F(Level_generator, IntersectTraceLine) {
  Rect a(10, 5, 7, 9), b(30, 20, 6, 8);
  Stdout_capture out;
  a.intersect(b);
  EXPECT_EQ(out.text(), " 10 36 17 30 5 28 14 20\n");
}

// A tunnel carves fresh floor on every cell from one end to the other, both ends included, in either
// order, and nothing past them.
TEST_F(Level_generator, TunnelsCarveFromEndToEnd) {
  create_h_tunnel(20, 40, 10);
  create_v_tunnel(10, 30, 40);
  for (int x = 20; x <= 40; ++x) EXPECT_FALSE(map_array[tile_index(x, 10)].blocked);
  for (int y = 10; y <= 30; ++y) EXPECT_FALSE(map_array[tile_index(40, y)].blocked);
  EXPECT_TRUE(map_array[tile_index(19, 10)].blocked);
  EXPECT_TRUE(map_array[tile_index(41, 10)].blocked);
  EXPECT_TRUE(map_array[tile_index(40, 31)].blocked);
  // Reversed ends carve the same cells, and floor already there becomes fresh floor.
  map_array[tile_index(25, 10)].blood_level = 4;
  create_h_tunnel(40, 20, 10);
  EXPECT_EQ(map_array[tile_index(25, 10)].blood_level, 0);
}

// A level from a known generator state keeps every invariant of a fresh level.
TEST_F(Level_generator, LevelInvariants) {
  for (uint32_t seed : {1u, 7u, 1234u, 99999u}) {
    SCOPED_TRACE(seed);
    reset_globals();
    seed_generator(seed);
    Stdout_capture out;
    make_map(player);
    ASSERT_EQ(map_array.size(), 7700u);
    for (int x = 0; x < MAP_WIDTH; ++x) {
      EXPECT_TRUE(map_array[x].blocked);
      EXPECT_TRUE(map_array[tile_index(x, 69)].blocked);
    }
    for (int y = 0; y < MAP_HEIGHT; ++y) {
      EXPECT_TRUE(map_array[tile_index(0, y)].blocked);
      EXPECT_TRUE(map_array[tile_index(109, y)].blocked);
    }
    EXPECT_LE(monvector.size(), 82u);
    EXPECT_EQ(killall, static_cast<int>(monvector.size()));
    EXPECT_EQ(init, 1);
    EXPECT_FALSE(map_array[tile_index(player.x, player.y)].blocked);
    for (const Object_monster& m : monvector) {
      EXPECT_FALSE(map_array[tile_index(m.x, m.y)].blocked);
      EXPECT_FALSE(m.x == player.x && m.y == player.y);
      EXPECT_TRUE(m.alive);
      EXPECT_EQ(m.ai, &orc_ai);
    }
  }
}

// Replays the generator with a second generator in the same state: the draws must come in
// the order w, h, x, y per attempt, then the spawns and the coin of an accepted room, and the
// coin must pick the corridor's shape (1: previous room's row first; 0: its column first).
TEST_F(Level_generator, DrawOrderMatchesASecondGenerator) {
  const uint32_t seed = 4242;
  seed_generator(seed);
  {
    Stdout_capture out;
    make_map(player);
  }
  TCODRandom ref(seed);
  std::vector<Rect> rooms;
  std::vector<std::pair<int, int>> spawns;
  std::vector<char> kinds;
  int player_x = -1, player_y = -1;
  std::vector<bool> open(MAP_WIDTH * MAP_HEIGHT, false);
  auto dig = [&open](int x1, int y1, int x2, int y2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) open[tile_index(x, y)] = true;
  };
  for (int a = 0; a < 30; ++a) {
    int w = ref.getInt(6, 10);
    int h = ref.getInt(6, 10);
    int x = ref.getInt(0, 109 - w);
    int y = ref.getInt(0, 69 - h);
    Rect room(x, y, w, h);
    bool overlaps = false;
    for (const Rect& o : rooms) {
      if (room.x1 <= o.x2 && room.x2 >= o.x1 && room.y1 <= o.y2 && room.y2 >= o.y1) overlaps = true;
    }
    if (overlaps) continue;
    dig(room.x1 + 1, room.y1 + 1, room.x2 - 1, room.y2 - 1);
    int coin = -1;
    if (rooms.empty()) {
      player_x = room.center_x;
      player_y = room.center_y;
    } else if (spawns.size() < 80) {
      int n = ref.getInt(0, 3);
      std::vector<std::pair<int, int>> this_room;
      for (int i = 0; i < n; ++i) {
        int mx = ref.getInt(room.x1 + 1, room.x2 - 1);
        int my = ref.getInt(room.y1 + 1, room.y2 - 1);
        if (std::find(this_room.begin(), this_room.end(), std::make_pair(mx, my)) != this_room.end())
          continue;
        this_room.push_back({mx, my});
        spawns.push_back({mx, my});
        kinds.push_back(ref.getInt(0, 100) >= 80 ? 'T' : 'o');
      }
      coin = ref.getInt(0, 1);
    } else {
      coin = ref.getInt(0, 1);
    }
    if (coin >= 0) {
      const Rect& prev = rooms.back();
      if (coin == 1) {
        dig(prev.center_x, prev.center_y, room.center_x, prev.center_y);
        dig(room.center_x, prev.center_y, room.center_x, room.center_y);
      } else {
        dig(prev.center_x, prev.center_y, prev.center_x, room.center_y);
        dig(prev.center_x, room.center_y, room.center_x, room.center_y);
      }
    }
    rooms.push_back(room);
  }
  EXPECT_EQ(player.x, player_x);
  EXPECT_EQ(player.y, player_y);
  ASSERT_EQ(monvector.size(), spawns.size());
  for (size_t i = 0; i < spawns.size(); ++i) {
    EXPECT_EQ(monvector[i].x, spawns[i].first);
    EXPECT_EQ(monvector[i].y, spawns[i].second);
    EXPECT_EQ(monvector[i].glyph, kinds[i]);
  }
  int wrong_tiles = 0;
  for (int i = 0; i < MAP_WIDTH * MAP_HEIGHT; ++i) wrong_tiles += map_array[i].blocked == open[i];
  EXPECT_EQ(wrong_tiles, 0) << "the carved cells differ from the replay";
  // Both generators have drawn the same numbers: their next draws agree.
  EXPECT_EQ(TCODRandom::getInstance()->getInt(0, 1000000), ref.getInt(0, 1000000));
}

TEST_F(Level_generator, SpawnTemplates) {
  seed_generator(77);
  Stdout_capture out;
  make_map(player);
  ASSERT_FALSE(monvector.empty());
  for (const Object_monster& m : monvector) {
    bool is_troll = m.glyph == 'T';
    EXPECT_STREQ(m.name, is_troll ? "Troll" : "Orc");
    EXPECT_EQ(m.color, is_troll ? troll : orc);
    EXPECT_EQ(m.bg_color, TCODColor::black);
    EXPECT_EQ(m.spare_value, is_troll ? 5 : 4);
    EXPECT_TRUE(m.blocks);
    EXPECT_EQ(m.fighter.max_hp, is_troll ? 12 : 10);
    EXPECT_EQ(m.fighter.hp, is_troll ? 12 : 10);
    EXPECT_EQ(m.fighter.defense, is_troll ? 1 : 0);
    EXPECT_EQ(m.fighter.power, is_troll ? 4 : 3);
    EXPECT_EQ(m.fighter.spare_stat, is_troll ? 4 : 2);
    EXPECT_EQ(m.alert_timer, 500);
    EXPECT_EQ(m.move_points, is_troll ? 10 : 6);
    EXPECT_EQ(m.spd, is_troll ? 8 : 4);
    EXPECT_EQ(m.alerted, 0);
    EXPECT_EQ(m.target_x, 0);
    EXPECT_EQ(m.target_y, 0);
    EXPECT_FALSE(m.stuck || m.recovering || m.spare_flag || m.in_combat);
  }
}

// The whole trace of a two-attempt level, line by line.
TEST_F(Level_generator, TraceLinesOfASmallCase) {
  MAX_ROOMS = 2;
  const uint32_t seed = 5;
  seed_generator(seed);
  Stdout_capture out;
  make_map(player);

  TCODRandom ref(seed);
  int w0 = ref.getInt(6, 10), h0 = ref.getInt(6, 10);
  int x0 = ref.getInt(0, 109 - w0), y0 = ref.getInt(0, 69 - h0);
  int w1 = ref.getInt(6, 10), h1 = ref.getInt(6, 10);
  int x1 = ref.getInt(0, 109 - w1), y1 = ref.getInt(0, 69 - h1);
  auto room_line = [](int x, int y, int w, int h) {
    return "new room x y w h: " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
           " " + std::to_string(h);
  };
  std::vector<std::string> lines = out.lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "num_rooms: 0");
  EXPECT_EQ(lines[1], "Rooms array: 0");
  EXPECT_EQ(lines[2], room_line(x0, y0, w0, h0));
  EXPECT_EQ(lines[3], "num_rooms: 1");
  EXPECT_EQ(lines[4], "Rooms array: 1");
  EXPECT_EQ(lines[5], room_line(x1, y1, w1, h1));
  EXPECT_EQ(lines[6], " " + std::to_string(x1) + " " + std::to_string(x0 + w0) + " " +
                          std::to_string(x1 + w1) + " " + std::to_string(x0) + " " + std::to_string(y1) +
                          " " + std::to_string(y0 + h0) + " " + std::to_string(y1 + h1) + " " +
                          std::to_string(y0));
  bool second_accepted = !(x1 <= x0 + w0 && x1 + w1 >= x0 && y1 <= y0 + h0 && y1 + h1 >= y0);
  if (second_accepted) {
    // Only spawns (and their "Monster in the way." lines) and the count follow.
    EXPECT_EQ(lines.back(), " Monster array: " + std::to_string(monvector.size()));
  } else {
    EXPECT_EQ(lines.size(), 7u);
  }
}

// A level where every attempt after the first overlaps has one room, no corridor, no monster.
TEST_F(Level_generator, OneRoomLevel) {
  MAX_ROOMS = 1;
  seed_generator(3);
  Stdout_capture out;
  make_map(player);
  EXPECT_TRUE(monvector.empty());
  EXPECT_EQ(killall, 0);
  int open = 0;
  for (const Tile& t : map_array) open += !t.blocked;
  EXPECT_GE(open, 25);
  EXPECT_LE(open, 81);
  EXPECT_FALSE(map_array[tile_index(player.x, player.y)].blocked);
}

TEST_F(Level_generator, PlaceObjectsCap) {
  carve(1, 1, 60, 60);
  for (int i = 0; i < 80; ++i) add_monster(1 + i % 50, 1 + i / 50);
  seed_generator(11);
  {
    Stdout_capture out;
    place_objects(Rect(10, 10, 10, 10));
    EXPECT_TRUE(out.lines().empty()) << "a full level prints no count";
  }
  EXPECT_EQ(monvector.size(), 80u);
  // At 79 a room can still add up to three, so a level can end with 82.
  monvector.pop_back();
  for (uint32_t seed = 1; seed < 200; ++seed) {
    monvector.resize(79, monvector[0]);
    seed_generator(seed);
    Stdout_capture out;
    place_objects(Rect(10, 10, 10, 10));
    EXPECT_LE(monvector.size(), 82u);
    EXPECT_EQ(out.lines().back(), " Monster array: " + std::to_string(monvector.size()));
  }
}

// A spawn drawn onto a monster of the same room is dropped without a kind draw.
TEST_F(Level_generator, BlockedSpawnIsDroppedWithoutKindDraw) {
  Rect room(10, 10, 2, 2);  // a single floor cell: the second spawn always lands on the first
  create_room(room);
  for (uint32_t seed = 1; seed < 400; ++seed) {
    monvector.clear();
    seed_generator(seed);
    TCODRandom ref(seed);
    if (ref.getInt(0, 3) < 2) continue;
    Stdout_capture out;
    place_objects(room);
    EXPECT_EQ(monvector.size(), 1u);
    std::vector<std::string> expected{"Monster in the way."};
    int n = TCODRandom(seed).getInt(0, 3);
    expected.assign(n - 1, "Monster in the way.");
    expected.push_back(" Monster array: 1");
    EXPECT_EQ(out.lines(), expected);
    // Draws: n, then x, y, kind for the first and x, y for every dropped one.
    ref.getInt(11, 11);
    ref.getInt(11, 11);
    ref.getInt(0, 100);
    for (int i = 1; i < n; ++i) {
      ref.getInt(11, 11);
      ref.getInt(11, 11);
    }
    EXPECT_EQ(TCODRandom::getInstance()->getInt(0, 1000000), ref.getInt(0, 1000000));
    return;
  }
  FAIL() << "no seed drew two or more spawns";
}

TEST_F(Level_generator, LoadingScreenFromTheSecondLevelOn) {
  seed_generator(8);
  {
    Stdout_capture out;
    make_map(player);
  }
  EXPECT_EQ(row_text(load, 60, 42, 20), std::string(20, ' ')) << "the first level draws nothing on load";
  monvector.clear();
  {
    Stdout_capture out;
    make_map(player);
  }
  EXPECT_EQ(init, 2);
  EXPECT_EQ(row_text(load, 54, 42, 20), "Generating new level");
  // Fifteen frames, 0..7 then 0..6: the last shown is frame 6.
  EXPECT_EQ(row_codes(load, 63, 44, 3), (std::vector<int>{' ', ' ', ' '}));
  EXPECT_EQ(row_codes(load, 63, 45, 3), (std::vector<int>{GLYPH_VLINE, GLYPH_SPINNER_CORE, ' '}));
  EXPECT_EQ(row_codes(load, 63, 46, 3), (std::vector<int>{GLYPH_CORNER_SW, ' ', ' '}));
}

// Guards against a close during a regeneration that waits for the whole loading screen, one
// frame-paced flush after another: the program ends at its first frame.
TEST_F(Level_generator, CloseDuringTheLoadingScreenEndsTheProgram) {
  init = 1;
  push_quit();
  Stdout_capture out;
  EXPECT_THROW(make_map(player), Quit_request);
  SDL_FlushEvent(SDL_QUIT);  // never seen by libtcod: the window stays open for the next tests
  EXPECT_EQ(out.lines(), std::vector<std::string>{});
}

TEST_F(Level_generator, SpinnerFrames) {
  const std::vector<std::vector<int>> frame0{
      {GLYPH_CORNER_NW, GLYPH_HLINE, ' '}, {' ', GLYPH_SPINNER_CORE, ' '}, {' ', ' ', ' '}};
  const std::vector<std::vector<int>> frame3{
      {' ', ' ', ' '}, {' ', GLYPH_SPINNER_CORE, GLYPH_VLINE}, {' ', ' ', GLYPH_CORNER_SE}};
  draw_loading_screen(0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row_codes(load, 63, 44 + r, 3), frame0[r]);
  draw_loading_screen(3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(row_codes(load, 63, 44 + r, 3), frame3[r]);
  EXPECT_EQ(row_codes(TCODConsole::root, 63, 46, 3), frame3[2]) << "blitted to the root";
}
