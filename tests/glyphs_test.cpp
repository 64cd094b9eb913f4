// Glyph bindings of the game's own codes and the generated font sheet terminal.png.
#include "display/glyphs.h"

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

constexpr int CELL = 8;
constexpr int SHEET_COLUMNS = 16;

struct Binding {
  int code;
  int column;
  int row;
};

// Every custom code with its sheet cell, plus a few plain characters of column 0.
std::vector<Binding> expected_bindings() {
  std::vector<Binding> table = {{'A', 0, 65},
                                {' ', 0, 32},
                                {GLYPH_VLINE, 0, 179},
                                {GLYPH_BAR, 0, 205},
                                {255, 0, 255},
                                {WALL_OPEN_SOUTH, 0, 223},
                                {WALL_OPEN_WEST, 0, 231},
                                {WALL_OPEN_BOTH, 0, 227},
                                {WALL_OPEN_CORNER, 0, 232}};
  struct Tile_at {
    int tile, column, row;
  };
  const Tile_at tiles[] = {{TILE_FLOOR, 14, 16},    {TILE_PLAYER, 10, 16}, {TILE_WALL, 12, 16},
                           {TILE_TROLL, 10, 18},    {TILE_ORC, 10, 20},    {TILE_REMAINS, 10, 22},
                           {TILE_WALL_FACE, 14, 18}};
  for (const Tile_at& t : tiles) {
    table.push_back({TILE_TL_BASE + t.tile, t.column, t.row});
    table.push_back({TILE_TR_BASE + t.tile, t.column + 1, t.row});
    table.push_back({TILE_BL_BASE + t.tile, t.column, t.row + 1});
    table.push_back({TILE_BR_BASE + t.tile, t.column + 1, t.row + 1});
  }
  for (int m = 0; m < 16; ++m) table.push_back({TINY_BLOCK_BASE + m, 2, 16 + m});
  return table;
}

// The sheet cell libtcod draws for a code (its tiles are numbered row by row, 16 to a row).
Binding drawn_cell(int code) {
  TCOD_Tileset* tileset = TCOD_get_default_tileset();
  int tile = (tileset && code < tileset->character_map_length) ? tileset->character_map[code] : -1;
  TCOD_tileset_delete(tileset);
  return {code, tile % SHEET_COLUMNS, tile / SHEET_COLUMNS};
}

// The generated sheet, read back as libtcod reads images.
class Sheet {
 public:
  Sheet() : image_(std::make_unique<TCODImage>(KYR_FONT_PATH)) {}
  int width() const { return size().first; }
  int height() const { return size().second; }
  // A pixel of cell (column, row): true where the glyph is drawn (white on the sheet).
  bool lit(int column, int row, int x, int y) const {
    TCODColor c = image_->getPixel(column * CELL + x, row * CELL + y);
    return c.r > 127;
  }
  int lit_count(int column, int row) const {
    int n = 0;
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) n += lit(column, row, x, y);
    return n;
  }
  std::string cell_bits(int column, int row) const {
    std::string s;
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) s += lit(column, row, x, y) ? '#' : '.';
    return s;
  }

 private:
  std::pair<int, int> size() const {
    int w = 0, h = 0;
    image_->getSize(&w, &h);
    return {w, h};
  }
  std::unique_ptr<TCODImage> image_;
};

}  // namespace

// A code bound to the wrong cell, or bound in the wrong order so a later binding overrides it,
// draws the wrong picture.
TEST(GlyphBindings, EveryCodeDrawsItsSheetCell) {
  for (const Binding& b : expected_bindings()) {
    SCOPED_TRACE("code " + std::to_string(b.code));
    Binding drawn = drawn_cell(b.code);
    EXPECT_EQ(drawn.column, b.column);
    EXPECT_EQ(drawn.row, b.row);
  }
}

// The bases themselves (tile number 0) must keep the sheet's column layout, not draw a tile.
TEST(GlyphBindings, TileBasesAreNotTiles) {
  for (int code :
       {TILE_TL_BASE, TILE_TR_BASE, TILE_BL_BASE, TILE_BR_BASE, TILE_TL_BASE + 8, TILE_BR_BASE + 8}) {
    SCOPED_TRACE("code " + std::to_string(code));
    Binding drawn = drawn_cell(code);
    EXPECT_EQ(drawn.column, code / 256);
    EXPECT_EQ(drawn.row, code % 256);
  }
}

// A console must hand back the game's code, not the sheet cell it draws: the mouse look
// names what it sees by these codes.
TEST(GlyphBindings, ConsoleKeepsTheCode) {
  TCODConsole console(3, 1);
  const int codes[] = {TILE_TL_BASE + TILE_WALL, WALL_OPEN_CORNER, TINY_BLOCK_BASE + 9};
  for (int i = 0; i < 3; ++i) console.putChar(i, 0, codes[i], TCOD_BKGND_NONE);
  EXPECT_EQ(row_codes(&console, 0, 0, 3), std::vector<int>(std::begin(codes), std::end(codes)));
}

// White sheet pixels must come out as the glyph's shape and black ones as transparent, or a
// glyph would paint its whole cell in the foreground colour (or not at all).
TEST(GlyphBindings, SheetPixelsBecomeTheGlyphShape) {
  Sheet sheet;
  TCOD_Tileset* tileset = TCOD_get_default_tileset();
  ASSERT_NE(tileset, nullptr);
  ASSERT_EQ(tileset->tile_width, CELL);
  ASSERT_EQ(tileset->tile_height, CELL);
  for (const Binding& b : {Binding{'A', 0, 65}, Binding{TILE_TL_BASE + TILE_WALL, 12, 16},
                           Binding{WALL_OPEN_CORNER, 0, 232}, Binding{TINY_BLOCK_BASE + 9, 2, 25}}) {
    SCOPED_TRACE("code " + std::to_string(b.code));
    TCOD_ColorRGBA pixels[CELL * CELL];
    ASSERT_EQ(TCOD_tileset_get_tile_(tileset, b.code, pixels), TCOD_E_OK);
    std::string shape;
    for (const TCOD_ColorRGBA& p : pixels) shape += p.a == 255 ? '#' : (p.a == 0 ? '.' : '?');
    EXPECT_EQ(shape, sheet.cell_bits(b.column, b.row));
  }
  TCOD_tileset_delete(tileset);
}

// The game loads the sheet as 16 x 256 cells; another size would scale every glyph.
TEST(FontSheet, Is16By256CellsOf8By8) {
  Sheet sheet;
  EXPECT_EQ(sheet.width(), 16 * CELL);
  EXPECT_EQ(sheet.height(), 256 * CELL);
}

// Code page 437 in code order: a shifted or mismatched code page shows wrong line drawing.
TEST(FontSheet, ColumnZeroHoldsCodePage437) {
  Sheet sheet;
  EXPECT_EQ(sheet.lit_count(0, 0), 0) << "code 0 is blank";
  EXPECT_EQ(sheet.lit_count(0, ' '), 0) << "space is blank";
  EXPECT_EQ(sheet.lit_count(0, 219), CELL * CELL) << "219 is the full block";
  EXPECT_GT(sheet.lit_count(0, 'A'), 10);
  EXPECT_NE(sheet.cell_bits(0, 'A'), sheet.cell_bits(0, 'B'));
  // 179: a vertical line through every row; 196: a horizontal line across the cell.
  for (int y = 0; y < CELL; ++y) {
    bool any = false;
    for (int x = 0; x < CELL; ++x) any |= sheet.lit(0, GLYPH_VLINE, x, y);
    EXPECT_TRUE(any) << "179 row " << y;
  }
  bool full_row = false;
  for (int y = 0; y < CELL; ++y) {
    bool all = true;
    for (int x = 0; x < CELL; ++x) all &= sheet.lit(0, GLYPH_HLINE, x, y);
    full_row |= all;
  }
  EXPECT_TRUE(full_row) << "196";
  // 155 is the cent sign, not the Nordic o-slash of the neighbouring code page.
  EXPECT_NE(sheet.cell_bits(0, 155), sheet.cell_bits(0, 'o'));
}

// A tile quarter left blank, or two tiles drawn alike, leaves the tile view unreadable.
TEST(FontSheet, TilesAreDrawnAndDistinct) {
  Sheet sheet;
  const int tiles[][2] = {{14, 16}, {10, 16}, {12, 16}, {10, 18}, {10, 20}, {10, 22}, {14, 18}};
  std::vector<std::string> pictures;
  for (const auto& t : tiles) {
    std::string picture;
    for (int q = 0; q < 4; ++q) {
      SCOPED_TRACE("tile at (" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ") quarter " +
                   std::to_string(q));
      EXPECT_GT(sheet.lit_count(t[0] + q % 2, t[1] + q / 2), 0);
      picture += sheet.cell_bits(t[0] + q % 2, t[1] + q / 2);
    }
    pictures.push_back(picture);
  }
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " vs " << j;
}

// Each quarter block shows exactly the quarters of its mask: a swapped bit misplaces walls on the
// tiny map.
TEST(FontSheet, QuarterBlocksFollowTheirMask) {
  Sheet sheet;
  for (int m = 0; m < 16; ++m) {
    std::string expected;
    for (int y = 0; y < CELL; ++y)
      for (int x = 0; x < CELL; ++x) expected += (m >> ((y < 4 ? 0 : 2) + (x < 4 ? 0 : 1))) & 1 ? '#' : '.';
    EXPECT_EQ(sheet.cell_bits(2, 16 + m), expected) << "mask " << m;
  }
}

// The wall pieces are drawn in foreground/background with a fixed sense: the lit wall in the
// foreground for 666..668, the open corner in the foreground for 669. Reversed, walls show inside out.
TEST(FontSheet, WallPiecesShowTheOpenSides) {
  Sheet sheet;
  auto row_lit = [&](int code, int y) {
    int n = 0;
    for (int x = 0; x < CELL; ++x) n += sheet.lit(0, code, x, y);
    return n;
  };
  auto column_lit = [&](int code, int x) {
    int n = 0;
    for (int y = 0; y < CELL; ++y) n += sheet.lit(0, code, x, y);
    return n;
  };
  // 223 (666): open to the south.
  EXPECT_EQ(row_lit(223, 0), CELL);
  EXPECT_EQ(row_lit(223, CELL - 1), 0);
  // 231 (667): open to the west.
  EXPECT_EQ(column_lit(231, 0), 0);
  EXPECT_EQ(column_lit(231, CELL - 1), CELL);
  // 227 (668): open to the west and south, wall in the north-east.
  EXPECT_EQ(column_lit(227, 0), 0);
  EXPECT_EQ(row_lit(227, CELL - 1), 0);
  EXPECT_TRUE(sheet.lit(0, 227, CELL - 1, 0));
  // 232 (669): only the south-west corner is foreground.
  EXPECT_TRUE(sheet.lit(0, 232, 0, CELL - 1));
  EXPECT_EQ(row_lit(232, 0), 0);
  EXPECT_EQ(column_lit(232, CELL - 1), 0);
}
