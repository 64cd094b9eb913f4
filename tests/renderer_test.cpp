// The frame renderer: the cell rule with its tints, the wall shapes, the tile-view scroll, the
// overlays, the widget and the actor passes, checked as console contents.
#include "display/renderer.h"

#include <cstring>
#include <tuple>
#include <vector>

#include "display/glyphs.h"
#include "play/main9.h"
#include "tests/support/test_support.h"

namespace {

using row_printing::operator<<;

// One cell's glyph and colours.
struct Cell {
  int glyph;
  TCODColor fg;
  TCODColor bg;
};

bool operator==(const Cell& a, const Cell& b) { return a.glyph == b.glyph && a.fg == b.fg && a.bg == b.bg; }
std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << c.glyph << " " << c.fg << " on " << c.bg;
}

Cell cell(TCODConsole* c, int x, int y) { return {c->getChar(x, y), fg_at(c, x, y), bg_at(c, x, y)}; }

}  // namespace

class Renderer : public Game_fixture {
 protected:
  // A room with the player at (20, 10) and a far room out of view.
  void SetUp() override {
    Game_fixture::SetUp();
    carve(10, 5, 30, 15);
    carve(60, 40, 70, 45);
    refill_fov();
    player.x = 20;
    player.y = 10;
  }
  Tile& tile(int x, int y) { return map_array[tile_index(x, y)]; }
  void render() {
    fov_recompute = true;
    render_all();
  }
  // Expects map cell (x, y) on con: the glyph in the ASCII view, the four quarters of tile n in
  // the tile view, all in the given colours.
  void expect_map_cell(int x, int y, int ascii_glyph, int tile_n, const TCODColor& fg, const TCODColor& bg) {
    if (bigg == VIEW_ASCII) {
      EXPECT_EQ(cell(con, x, y), (Cell{ascii_glyph, fg, bg}));
      return;
    }
    const int bases[4] = {TILE_TL_BASE, TILE_TR_BASE, TILE_BL_BASE, TILE_BR_BASE};
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(cell(con, 2 * x + q % 2, 2 * y + q / 2), (Cell{bases[q] + tile_n, fg, bg}))
          << "quarter " << q;
    }
  }
  const TCODColor black = TCODColor::black;
  const TCODColor white = TCODColor::white;
};

namespace {
struct CellRuleAndBloodTints_case {
  const char* name;
  int x, y;
  bool wall;
  int blood;
  int explored;
  bool reveal;
  int glyph, tile_n;         // glyph of the ASCII view, tile of the tile view
  const TCODColor *fg, *bg;  // colours read when the test runs: the game's are set up before main
  int explored_after;
};
const CellRuleAndBloodTints_case CellRuleAndBloodTints_cases[] = {
    {"floor in view", 22, 10, false, 0, 0, false, '.', TILE_FLOOR, &TCODColor::white, &color_light_ground, 1},
    {"floor blood 1", 22, 10, false, 1, 0, false, '.', TILE_FLOOR, &TCODColor::white, &blood4, 1},
    {"floor blood 2", 22, 10, false, 2, 0, false, '.', TILE_FLOOR, &TCODColor::white, &blood3, 1},
    {"floor blood 3", 22, 10, false, 3, 0, false, '.', TILE_FLOOR, &TCODColor::white, &blood2, 1},
    {"floor blood 4", 22, 10, false, 4, 0, false, '.', TILE_FLOOR, &TCODColor::white, &blood1, 1},
    {"floor blood 7", 22, 10, false, 7, 0, false, '.', TILE_FLOOR, &TCODColor::white, &blood1, 1},
    {"floor blood minus 1", 22, 10, false, -1, 0, false, '.', TILE_FLOOR, &TCODColor::white,
     &color_light_ground, 1},
    {"wall in view, blood", 20, 4, true, 3, 0, false, WALL_OPEN_SOUTH, TILE_WALL_FACE, &color_light_wall,
     &blood2, 1},
    {"remembered floor, blood", 65, 42, false, 5, 1, false, '.', TILE_FLOOR, &color_dark_groundF,
     &color_dark_ground, 1},
    {"remembered wall", 65, 39, true, 0, 1, false, '#', TILE_WALL, &color_dark_wall, &color_dark_wall, 1},
    {"unseen floor", 65, 42, false, 0, 0, false, ' ', TILE_WALL, &TCODColor::black, &TCODColor::black, 0},
    {"revealed floor", 65, 42, false, 0, 0, true, '.', TILE_FLOOR, &color_dark_groundF, &color_dark_ground,
     0},
    {"revealed wall", 65, 39, true, 0, 0, true, '#', TILE_WALL, &color_dark_wall, &color_dark_wall, 0},
};
// The row's name and the view: "floor in view, tile view".
std::string description(const std::tuple<int, CellRuleAndBloodTints_case>& param) {
  const auto& [view, c] = param;
  return std::string(c.name) + (view == VIEW_ASCII ? ", ASCII view" : ", tile view");
}
class CellRuleAndBloodTints
    : public Renderer,
      public testing::WithParamInterface<std::tuple<int, CellRuleAndBloodTints_case>> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Renderer, CellRuleAndBloodTints,
                         testing::Combine(testing::Values(VIEW_ASCII, VIEW_TILES),
                                          testing::ValuesIn(CellRuleAndBloodTints_cases)),
                         [](const testing::TestParamInfo<CellRuleAndBloodTints::ParamType>& info) {
                           return case_name(description(info.param));
                         });

// Guards against wrong tints, tints on remembered cells, missing explored marks and cells drawn
// from memory that were never seen.
TEST_P(CellRuleAndBloodTints, Case) {
  const auto& [view, c] = GetParam();
  SCOPED_TRACE(description(GetParam()));
  bigg = view;
  if (c.wall) tile(c.x, c.y) = Tile(1, 1);
  tile(c.x, c.y).blood_level = c.blood;
  tile(c.x, c.y).explored = c.explored;
  revealdungeon = c.reveal;
  // Fill con with junk so that every part of the cell must be written.
  for (int q = 0; q < 4; ++q) con->putCharEx(2 * c.x + q % 2, 2 * c.y + q / 2, 'z', TCODColor::red, white);
  con->putCharEx(c.x, c.y, 'z', TCODColor::red, white);
  render();
  expect_map_cell(c.x, c.y, c.glyph, c.tile_n, *c.fg, *c.bg);
  EXPECT_EQ(tile(c.x, c.y).explored, c.explored_after);
  EXPECT_FALSE(fov_recompute);
}

// Guards against wrong wall shapes, neighbours read in the wrong place, and off-map neighbours
// that are not walls (or that wrap to the other end of a row).
TEST_F(Renderer, WallShapes) {
  struct Case {
    const char* name;
    int wx, wy;                             // the wall, in view
    int rx1, ry1, rx2, ry2;                 // the player's room
    std::vector<std::pair<int, int>> open;  // more floor cells
    int px, py;                             // the player
    int glyph;
    TCODColor fg, bg;
  } cases[] = {
      {"west and south open",
       20,
       10,
       17,
       8,
       23,
       9,
       {{19, 10}, {20, 11}},
       20,
       8,
       WALL_OPEN_BOTH,
       color_light_wall,
       color_dark_wall},
      {"only south-west open",
       20,
       10,
       17,
       8,
       23,
       9,
       {{19, 11}},
       20,
       8,
       WALL_OPEN_CORNER,
       color_dark_wall,
       color_light_wall},
      {"south open",
       20,
       10,
       17,
       8,
       23,
       9,
       {{20, 11}},
       20,
       8,
       WALL_OPEN_SOUTH,
       color_light_wall,
       color_dark_wall},
      {"south and south-west open",
       20,
       10,
       17,
       8,
       23,
       9,
       {{20, 11}, {19, 11}},
       20,
       8,
       WALL_OPEN_SOUTH,
       color_light_wall,
       color_dark_wall},
      {"west open",
       20,
       10,
       17,
       8,
       23,
       9,
       {{19, 10}},
       20,
       8,
       WALL_OPEN_WEST,
       color_light_wall,
       color_dark_wall},
      {"all walls", 20, 10, 17, 8, 23, 9, {}, 20, 8, '#', color_light_wall, color_light_wall},
      {"corner (109, 69)", 109, 69, 100, 60, 108, 68, {}, 105, 65, '#', color_light_wall, color_light_wall},
      {"column 0, south open",
       0,
       30,
       1,
       28,
       5,
       33,
       {{0, 31}},
       1,
       30,
       WALL_OPEN_SOUTH,
       color_light_wall,
       color_dark_wall},
      {"row 69, west open",
       50,
       69,
       45,
       66,
       55,
       68,
       {{49, 69}},
       50,
       67,
       WALL_OPEN_WEST,
       color_light_wall,
       color_dark_wall},
      // Read wrapped, (-1, 31) and (-1, 32) would be the open (109, 30) and (109, 31).
      {"column 0, nothing wraps",
       0,
       31,
       1,
       28,
       5,
       33,
       {{109, 30}, {109, 31}},
       1,
       30,
       '#',
       color_light_wall,
       color_light_wall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_globals();
    carve(c.rx1, c.ry1, c.rx2, c.ry2);
    for (auto [x, y] : c.open) carve(x, y, x, y);
    refill_fov();
    player.x = c.px;
    player.y = c.py;
    render();
    ASSERT_TRUE(fov_map->isInFov(c.wx, c.wy));
    EXPECT_EQ(cell(con, c.wx, c.wy), (Cell{c.glyph, c.fg, c.bg}));
  }
}

// Guards against the tile view reading more than the south neighbour, or an off-map south that
// is not a wall.
TEST_F(Renderer, TileViewWallFaces) {
  reset_globals();
  carve(45, 60, 55, 68);
  refill_fov();
  player.x = 50;
  player.y = 67;
  bigg = VIEW_TILES;
  render();
  expect_map_cell(50, 69, 0, TILE_WALL, color_light_wall, color_light_wall);  // south is off the map
  expect_map_cell(56, 66, 0, TILE_WALL, color_light_wall, color_light_wall);  // open west, wall south
  expect_map_cell(50, 59, 0, TILE_WALL_FACE, color_light_wall, color_dark_wall);
}

// Guards against a wrong scroll origin, and against a window past the edge of con that shows
// stale root cells or reads outside con.
TEST_F(Renderer, TileViewScroll) {
  struct Case {
    int px, py, off_x, off_y;
    int root_x, root_y;  // where the player's tile lands
    int inside_w, inside_h;
  } cases[] = {
      {20, 10, 0, 0, 40, 20, 110, 70},     {60, 40, 65, 45, 55, 35, 110, 70},
      {27, 17, 0, 0, 54, 34, 110, 70},     {28, 18, 1, 1, 55, 35, 110, 70},
      {82, 52, 109, 69, 55, 35, 110, 70},  {83, 53, 111, 71, 55, 35, 109, 69},
      {109, 69, 163, 103, 55, 35, 57, 37}, {109, 5, 163, 0, 55, 10, 57, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player (" << c.px << ", " << c.py << ")");
    reset_globals();
    carve(c.px - 1, c.py - 1, std::min(c.px + 1, 109), std::min(c.py + 1, 69));
    refill_fov();
    player.x = c.px;
    player.y = c.py;
    bigg = VIEW_TILES;
    for (int y = 0; y < win_y; ++y)
      for (int x = 0; x < win_x; ++x) TCODConsole::root->putCharEx(x, y, 'z', TCODColor::red, white);
    render();
    EXPECT_EQ(off_xx, c.off_x);
    EXPECT_EQ(off_yy, c.off_y);
    EXPECT_EQ(TCODConsole::root->getChar(c.root_x, c.root_y), TILE_TL_BASE + TILE_PLAYER);
    EXPECT_EQ(TCODConsole::root->getChar(c.root_x + 1, c.root_y + 1), TILE_BR_BASE + TILE_PLAYER);
    // The last cell copied from con, and the black past it.
    int lx = c.inside_w - 1, ly = c.inside_h - 1;
    EXPECT_EQ(cell(TCODConsole::root, lx, ly), cell(con, off_xx + lx, off_yy + ly));
    // Every window cell past con's edge is black, the strips' corners and seams included (but the
    // frame-rate line, printed over the window at (100, 0)).
    const Cell blank{' ', black, black};
    int stale = 0;
    for (int y = 0; y < 70; ++y)
      for (int x = (y < c.inside_h ? c.inside_w : 0); x < (y == 0 ? 100 : 110); ++x)
        if (!(cell(TCODConsole::root, x, y) == blank)) ++stale;
    EXPECT_EQ(stale, 0) << "window cells past con's edge that are not black";
    EXPECT_EQ(TCODConsole::root->getChar(110, 20), 'z') << "the root past the window is not touched";
  }
}

// Guards against wrong masks (rows 2r and 2r + 1 instead of 2r + 1 and 2r + 2, swapped bits),
// a misplaced marker, and a tiny map that lets the map window show through.
TEST_F(Renderer, TinyMapMasksAndMarker) {
  carve(0, 0, 109, 69);
  for (auto [x, y] : {std::pair{30, 11}, {31, 12}, {41, 13}, {0, 14}, {10, 0}, {12, 69}})
    tile(x, y) = Tile(1, 1);
  refill_fov();
  bigg3 = 1;
  struct Case {
    int px, py, marker_x, marker_y;
  } cases[] = {{31, 11, 16, 6}, {31, 12, 16, 7}, {0, 0, 1, 1}, {109, 68, 55, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player (" << c.px << ", " << c.py << ")");
    player.x = c.px;
    player.y = c.py;
    render();
    const Cell marker{TINY_BLOCK_BASE, black, white};
    EXPECT_EQ(cell(con_tini, c.marker_x, c.marker_y), marker);
    EXPECT_EQ(cell(TCODConsole::root, c.marker_x, c.marker_y), marker);
    struct Block {
      int cx, cy, mask;
    } blocks[] = {{16, 6, 1 + 8}, {21, 7, 2}, {1, 7, 4}, {6, 1, 0}, {7, 34, 0}, {55, 34, 0}};
    for (const Block& b : blocks) {
      if (b.cx == c.marker_x && b.cy == c.marker_y) continue;
      EXPECT_EQ(cell(con_tini, b.cx, b.cy), (Cell{TINY_BLOCK_BASE + b.mask, black, color_light_ground}))
          << "block (" << b.cx << ", " << b.cy << ")";
    }
  }
  const TCODColor grey = TCODColor::lighterGrey;
  EXPECT_EQ(cell(TCODConsole::root, 0, 35), (Cell{GLYPH_CORNER_SW, grey, black}));
  EXPECT_EQ(cell(TCODConsole::root, 56, 35), (Cell{GLYPH_CORNER_SE, grey, black}));
  EXPECT_EQ(cell(TCODConsole::root, 56, 0), (Cell{GLYPH_CORNER_NE, grey, black}));
  EXPECT_EQ(cell(TCODConsole::root, 56, 20), (Cell{GLYPH_VLINE, grey, black}));
  EXPECT_EQ(cell(TCODConsole::root, 30, 35), (Cell{GLYPH_HLINE, grey, black}));
  EXPECT_EQ(cell(TCODConsole::root, 60, 40), (Cell{' ', white, black})) << "the rest of the window is black";
  EXPECT_EQ(cell(TCODConsole::root, 111, 71), (Cell{' ', white, black}));
}

// Guards against actors or tints on the minimap, or map cells not shifted inside its frame.
TEST_F(Renderer, MinimapOverlay) {
  bigg2 = 1;
  tile(22, 10).blood_level = 4;
  tile(65, 42).explored = 1;
  add_monster(21, 10);
  con_mini->putCharEx(66, 46, 'z', TCODColor::red, white);  // a stale cell must be blanked
  render();
  TCODConsole* root = TCODConsole::root;
  EXPECT_EQ(cell(root, 23, 11), (Cell{'.', white, color_light_ground})) << "floor (22, 10): no tint";
  EXPECT_EQ(cell(root, 22, 11), (Cell{'.', white, color_light_ground})) << "the orc at (21, 10) is not shown";
  EXPECT_EQ(cell(root, 21, 11), (Cell{'.', white, color_light_ground})) << "nor the player";
  EXPECT_EQ(cell(root, 21, 5), (Cell{'#', color_light_wall, color_light_wall}));
  EXPECT_EQ(cell(root, 66, 43), (Cell{'.', color_dark_groundF, color_dark_ground}));
  EXPECT_EQ(cell(root, 66, 46), (Cell{' ', black, black}));
  const TCODColor grey = TCODColor::lighterGrey;
  EXPECT_EQ(cell(root, 111, 71), (Cell{GLYPH_CORNER_SE, grey, black}));
  EXPECT_EQ(cell(root, 111, 30), (Cell{GLYPH_VLINE, grey, black}));
  EXPECT_EQ(cell(root, 50, 0), (Cell{GLYPH_HLINE, grey, black}));
  EXPECT_EQ(cell(root, 0, 71), (Cell{GLYPH_CORNER_SW, grey, black}));
  // On con the same cells keep the tint and the actors.
  EXPECT_EQ(bg_at(con, 22, 10), blood1);
  EXPECT_EQ(con->getChar(21, 10), 'o');
}

// Guards against a widget highlight on the wrong entry, and overlays hiding the widget or the
// frame-rate line.
TEST_F(Renderer, WidgetAndFrameRateLine) {
  for (int stance : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "stance_pos " << stance);
    stance_pos = stance;
    bigg3 = stance == 2;  // the tiny map is under the widget
    render();
    for (int i = 0; i < 4; ++i) {
      TCODColor bg = i + 1 == stance ? TCODColor::red : black;
      EXPECT_EQ(cell(TCODConsole::root, i, 0), (Cell{"1234"[i], white, bg})) << "label " << i;
    }
    EXPECT_EQ(row_text(TCODConsole::root, 100, 0, 5), "FPS: ");
  }
}

namespace {
class ActorPasses : public Renderer, public testing::WithParamInterface<bool> {};
}  // namespace
INSTANTIATE_TEST_SUITE_P(Renderer, ActorPasses, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "remains_first" : "remains_last";
                         });

// Guards against remains drawn over the living, and a player drawn under a monster.
TEST_P(ActorPasses, RemainsFirstOrLast) {
  const bool remains_first = GetParam();
  SCOPED_TRACE(remains_first ? "remains first" : "remains last");
  int a = add_monster(21, 10);
  int b = add_monster(21, 10, true);
  Object_monster& dead_one = monvector[remains_first ? a : b];
  dead_one.glyph = '%';
  dead_one.color = monsterdead;
  dead_one.alive = dead_one.blocks = false;
  int c = add_monster(20, 10);
  monvector[c].glyph = '%';
  monvector[c].alive = monvector[c].blocks = false;
  render();
  EXPECT_EQ(con->getChar(21, 10), remains_first ? 'T' : 'o');
  EXPECT_EQ(con->getChar(20, 10), '@');
  EXPECT_EQ(TCODConsole::root->getChar(20, 10), '@');
  // Drawn with backgrounds sampled from the map cell.
  EXPECT_EQ(bg_at(con, 21, 10), color_light_ground);
}

// Guards against a frame without a recompute redrawing the map, the explored marks or the view.
TEST_F(Renderer, NoRecomputeKeepsMapCells) {
  render();
  tile(22, 10).blood_level = 4;
  player.x = 60;  // far room: nothing there is in view yet
  player.y = 42;
  carve(60, 42, 60, 42);
  refill_fov();
  fov_recompute = false;
  render_all();
  EXPECT_EQ(bg_at(con, 22, 10), color_light_ground);
  EXPECT_EQ(tile(62, 42).explored, 0);
  EXPECT_TRUE(fov_map->isInFov(22, 10));
  EXPECT_EQ(con->getChar(60, 42), ' ') << "the player out of the old view is not drawn";
  EXPECT_EQ(con->getChar(20, 10), '@') << "the old drawing stays";
}

TEST_F(Renderer, SetBlackCoversTheAsciiAreaOnly) {
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 220; ++x) con->putCharEx(x, y, 'z', TCODColor::red, white);
  set_black();
  EXPECT_EQ(cell(con, 0, 0), (Cell{' ', black, black}));
  EXPECT_EQ(cell(con, 109, 69), (Cell{' ', black, black}));
  EXPECT_EQ(cell(con, 110, 0), (Cell{'z', TCODColor::red, white}));
  EXPECT_EQ(cell(con, 0, 70), (Cell{'z', TCODColor::red, white}));
}

// Guards against a clear of con before a recompute that leaves other bytes than con->clear() would
// (another glyph, colour or opacity) where the recompute does not draw, or that works on cells the
// recompute draws anyway.
TEST_F(Renderer, MapSurfaceClearAsConsoleClearAroundTheMapArea) {
  struct Case {
    int view;
    TCODColor fg, bg;
  } cases[] = {{VIEW_ASCII, white, black},
               {VIEW_ASCII, TCODColor(0, 200, 0), TCODColor(15, 15, 80)},
               {VIEW_TILES, white, black}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.view == VIEW_ASCII ? "ASCII view, " : "tile view, ") << c.fg);
    TCODRandom rng(11);
    for (int y = 0; y < 140; ++y) {
      for (int x = 0; x < 220; ++x) {
        con->putCharEx(x, y, rng.getInt(0, 900), TCODColor(rng.getInt(0, 255), 7, 9),
                       TCODColor(3, rng.getInt(0, 255), 5));
      }
    }
    mark_surround_written();  // the junk's writer
    TCODConsole before(220, 140);
    TCODConsole::blit(con, 0, 0, 220, 140, &before, 0, 0, 1.0f, 1.0f);
    TCODConsole cleared(220, 140);
    cleared.setDefaultForeground(c.fg);
    cleared.setDefaultBackground(c.bg);
    cleared.clear();
    con->setDefaultForeground(c.fg);
    con->setDefaultBackground(c.bg);
    bigg = c.view;
    clear_map_surface();
    for (int y = 0; y < 140; ++y) {
      for (int x = 0; x < 220; ++x) {
        const bool map_area = x < MAP_WIDTH && y < MAP_HEIGHT;
        const TCOD_ConsoleTile& got = (*con->get_data())[{x, y}];
        const TCOD_ConsoleTile& want =
            (c.view == VIEW_ASCII && !map_area ? *cleared.get_data() : *before.get_data())[{x, y}];
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "(" << x << ", " << y << ")";
      }
    }
  }
}

// Guards against a writer of con's cells around the ASCII view's map area that does not mark them
// written: the next clear before an ASCII recompute would then leave what it wrote there.
TEST_F(Renderer, EveryWriterOfTheSurroundMarksIt) {
  struct Case {
    const char* writer;
    void (*write)();
  } cases[] = {
      {"the tile view's map drawing",
       [] {
         myvector.clear();  // the map alone, no actor drawn over it
         fov_recompute = true;
         render_all();
       }},
      {"the actors' tile writer, drawing", [] { player.draw(false); }},
      {"the actors' tile writer, the player's erase", [] { player.clear(); }},
      {"a clear of con",
       [] {
         con->setDefaultForeground(TCODColor::red);
         con->setDefaultBackground(TCODColor::blue);
         clear_con();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    reset_globals();
    place_player_in_room(50, 30, 70, 50, 60, 40);  // its tile at con (120, 80), past the map area
    clear_map_surface();
    bigg = VIEW_TILES;
    c.write();
    bigg = VIEW_ASCII;
    myvector.assign(1, &player);
    con->setDefaultForeground(white);
    con->setDefaultBackground(black);
    clear_map_surface();
    const TCOD_ConsoleTile space{' ', {255, 255, 255, 255}, {0, 0, 0, 255}};
    for (int y = 0; y < 140; ++y) {
      for (int x = y < MAP_HEIGHT ? MAP_WIDTH : 0; x < 220; ++x) {
        const TCOD_ConsoleTile& got = (*con->get_data())[{x, y}];
        ASSERT_EQ(std::memcmp(&got, &space, sizeof got), 0) << "(" << x << ", " << y << ") holds " << got.ch;
      }
    }
  }
}

// Guards against a writer of con's cells around the ASCII view's map area that does not mark them
// written, whose cells the next clear would leave on con unseen: the check finds a cell anywhere
// around the map area, and in a build with asserts the clear that relies on it stops there.
TEST_F(Renderer, AnUnmarkedWriteAroundTheMapAreaIsFound) {
  struct Case {
    const char* name;
    int x, y;
    bool found;
  } cases[] = {
      {"right of the map area, top row", 110, 0, true}, {"con's top-right corner", 219, 0, true},
      {"below the map area, left edge", 0, 70, true},   {"con's bottom-right corner", 219, 139, true},
      {"below the map area's corner", 109, 70, true},   {"the map area's last cell", 109, 69, false},
  };
#ifndef NDEBUG
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_map_surface();
    ASSERT_TRUE(map_surface_as_remembered());
    con->putCharEx(c.x, c.y, 'x', TCODColor::red, TCODColor::blue);  // a writer that does not mark
    EXPECT_EQ(map_surface_as_remembered(), !c.found);
#ifndef NDEBUG
    if (c.found) {
      EXPECT_DEATH(clear_map_surface(), "did not mark it written");
    }
#endif
    mark_surround_written();
  }
}

// Guards against a recompute that leaves any cell of its map area as it was: with the map revealed
// no blank is put under it, which holds only while every cell is drawn then; otherwise each cell is
// either drawn or blank. The map area of con and of the minimap must not depend on what was there.
TEST_F(Renderer, RecomputeWritesEveryCellOfItsMapArea) {
  tile(40, 30).explored = 1;  // remembered, out of view
  tile(41, 30).explored = 1;
  carve(41, 30, 41, 30);
  refill_fov();
  bigg2 = 1;
  auto fill_with_junk = [](TCODConsole* c, uint32_t seed) {
    TCODRandom rng(seed);
    for (int y = 0; y < c->getHeight(); ++y)
      for (int x = 0; x < c->getWidth(); ++x)
        c->putCharEx(x, y, rng.getInt(0, 900), TCODColor(rng.getInt(0, 255), 7, 9),
                     TCODColor(3, rng.getInt(0, 255), 5));
  };
  auto map_area = [](TCODConsole* c, int x0, int y0, int scale) {
    std::vector<TCOD_ConsoleTile> cells;
    for (int y = y0; y < y0 + scale * MAP_HEIGHT; ++y)
      for (int x = x0; x < x0 + scale * MAP_WIDTH; ++x) cells.push_back((*c->get_data())[{x, y}]);
    return cells;
  };
  for (int view : {VIEW_ASCII, VIEW_TILES}) {
    for (bool revealed : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << (view == VIEW_ASCII ? "ASCII view" : "tile view") << (revealed ? ", revealed" : ""));
      bigg = view;
      revealdungeon = revealed;
      const int scale = view == VIEW_ASCII ? 1 : 2;
      std::vector<TCOD_ConsoleTile> first, first_mini;
      for (uint32_t seed : {1u, 2u}) {
        fill_with_junk(con, seed);
        fill_with_junk(con_mini, seed + 10);
        render();
        std::vector<TCOD_ConsoleTile> area = map_area(con, 0, 0, scale);
        std::vector<TCOD_ConsoleTile> mini = map_area(con_mini, 1, 1, 1);
        if (seed == 1u) {
          first = area;
          first_mini = mini;
          continue;
        }
        for (size_t i = 0; i < area.size(); ++i)
          ASSERT_EQ(std::memcmp(&area[i], &first[i], sizeof area[i]), 0)
              << "con (" << i % (scale * MAP_WIDTH) << ", " << i / (scale * MAP_WIDTH) << ")";
        for (size_t i = 0; i < mini.size(); ++i)
          ASSERT_EQ(std::memcmp(&mini[i], &first_mini[i], sizeof mini[i]), 0)
              << "con_mini (" << 1 + i % MAP_WIDTH << ", " << 1 + i / MAP_WIDTH << ")";
      }
    }
  }
}

// Guards against a frame that leaves a console's defaults other than its drawing set them (later
// prints inherit them), overlay frames that paint over their cells' backgrounds, and a frame-rate
// line that ignores the root's own alignment and colours.
TEST_F(Renderer, ConsoleDefaultsAfterAFrame) {
  bigg2 = 1;
  bigg3 = 1;
  TCODConsole* root = TCODConsole::root;
  root->setDefaultForeground(TCODColor::green);
  root->setDefaultBackground(TCODColor::blue);
  root->setAlignment(TCOD_RIGHT);
  root->setBackgroundFlag(TCOD_BKGND_SET);
  con_mini->setCharBackground(0, 30, TCODColor::red);
  con_tini->setCharBackground(56, 20, TCODColor::red);
  render();

  for (TCODConsole* c : {con_mini, con_tini}) {
    EXPECT_EQ(c->getDefaultForeground(), TCODColor::lighterGrey);
    EXPECT_EQ(c->getDefaultBackground(), black);
    EXPECT_EQ(c->getBackgroundFlag(), TCOD_BKGND_NONE);
    EXPECT_EQ(c->getAlignment(), TCOD_LEFT);
  }
  EXPECT_EQ(cell(con_mini, 0, 30), (Cell{GLYPH_VLINE, TCODColor::lighterGrey, TCODColor::red}));
  EXPECT_EQ(cell(con_tini, 56, 20), (Cell{GLYPH_VLINE, TCODColor::lighterGrey, TCODColor::red}));
  EXPECT_EQ(widget_1->getBackgroundFlag(), TCOD_BKGND_SET);
  EXPECT_EQ(root->getDefaultForeground(), TCODColor::green);
  EXPECT_EQ(root->getDefaultBackground(), TCODColor::blue);
  EXPECT_EQ(root->getAlignment(), TCOD_RIGHT);

  // "FPS: n" right-aligned ends on column 100, in the root's colours.
  std::string line = row_text(root, 90, 0, 12);
  EXPECT_NE(line.find("FPS: "), std::string::npos) << line;
  EXPECT_NE(line[10], ' ') << line;
  EXPECT_EQ(line[11], ' ') << line;
  EXPECT_EQ(cell(root, 100, 0).fg, TCODColor::green);
  EXPECT_EQ(cell(root, 100, 0).bg, TCODColor::blue);
}
